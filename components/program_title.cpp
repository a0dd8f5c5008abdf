/*
 * Cuts a path down to a title: "/opt/a.b.bin" gives "a.b", and a dotless name stays whole.
 */
#include "components/program_title.h"

std::string TitleFromExecutable(const std::string& executable_path) {
  std::string name = executable_path.substr(executable_path.rfind('/') + 1);  // npos + 1 is 0
  return name.substr(0, name.rfind('.'));
}

// Fuzzes the splitting of a command line into words: no crash, and no empty word.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/process.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  std::size_t bytes = 0;
  for (const std::string& word : SplitCommandLine(line)) {
    if (word.empty()) __builtin_trap();
    bytes += word.size();
  }
  if (bytes > line.size()) __builtin_trap();  // words only ever take bytes of the line
  return 0;
}

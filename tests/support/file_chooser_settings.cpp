/*
 * Puts a chosen location mode into GTK's file dialog settings for as long as a FileChooserSettings
 * lives. Use refuses any folder outside the temporary one, notes what was there and writes the
 * file; the destructor goes by those notes to restore or remove it.
 */
#include "tests/support/file_chooser_settings.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/gui_test.h"

namespace {

namespace fs = std::filesystem;

// With /tmp as the folder, /tmp/a gives "a" and passes, /tmp gives "." and /tmpx gives "../tmpx",
// and both fail. A path that cannot be resolved comes back empty and fails too.
bool Inside(const fs::path& path, const fs::path& folder) {
  std::error_code ignored;
  const fs::path relative =
      fs::weakly_canonical(path, ignored).lexically_relative(fs::weakly_canonical(folder, ignored));
  return !relative.empty() && relative != "." && *relative.begin() != "..";
}

}  // namespace

std::string LocationModeName(const ::testing::TestParamInfo<LocationMode>& info) {
  return info.param == LocationMode::PathBar ? "PathBar" : "FilenameEntry";
}

void PrintTo(LocationMode mode, std::ostream* os) {
  *os << LocationModeName({mode, 0});
}

::testing::AssertionResult FileChooserSettings::Use(LocationMode mode) {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  // GTK finds the file through GLib, which fixed the folder when it was first asked.
  const std::string config = g_get_user_config_dir();
  if (config_home == nullptr || config != config_home || !Inside(config, g_get_tmp_dir())) {
    return ::testing::AssertionFailure()
           << "refusing to write the file dialog's settings into " << config
           << ": run the test with XDG_CONFIG_HOME set to a folder inside " << g_get_tmp_dir();
  }
  const std::string folder = config + "/gtk-2.0";
  // This has to be asked before the folder is made, or the destructor would never remove it.
  made_folder_ = !g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR);
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    return ::testing::AssertionFailure() << "cannot make " << folder;
  }
  path_ = folder + "/gtkfilechooser.ini";
  // before_ stays unset when there was no file, which tells the destructor to delete instead of
  // restore.
  if (g_file_test(path_.c_str(), G_FILE_TEST_EXISTS)) before_ = ReadFileBytes(path_);
  WriteFileBytes(path_, std::string("[Filechooser Settings]\nLocationMode=") +
                            (mode == LocationMode::PathBar ? "path-bar" : "filename-entry") + "\n");
  return ::testing::AssertionSuccess();
}

// Every dialog writes its settings back when it closes, so the file is put back as a whole.
FileChooserSettings::~FileChooserSettings() {
  // A refused Use leaves path_ empty, so nothing is touched.
  if (path_.empty()) return;
  if (before_) {
    WriteFileBytes(path_, *before_);
  } else {
    g_remove(path_.c_str());
    if (made_folder_) g_rmdir(fs::path(path_).parent_path().c_str());
  }
}

#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

// How GTK 2's file dialog shows where it is: a bar of folder buttons, as on a fresh account, or
// an entry for a typed name, which GTK keeps once the user has typed a path (Ctrl+L). GTK reads
// the user's choice from its settings file each time it builds a dialog.
enum class LocationMode { PathBar, FilenameEntry };

// Test names and listings show the mode by its name.
std::string LocationModeName(const ::testing::TestParamInfo<LocationMode>& info);
void PrintTo(LocationMode mode, std::ostream* os);

// Makes the file dialogs built from now on show a location mode, through GTK's settings file in
// the user's configuration folder; puts back what that file held when it goes.
class FileChooserSettings {
 public:
  FileChooserSettings() = default;
  ~FileChooserSettings();
  FileChooserSettings(const FileChooserSettings&) = delete;
  FileChooserSettings& operator=(const FileChooserSettings&) = delete;

  // Fails and writes nothing unless the configuration folder lies in the temporary folder: a
  // test never changes the settings of whoever runs it.
  ::testing::AssertionResult Use(LocationMode mode);

 private:
  std::string path_;  // empty until Use wrote the file
  std::optional<std::string> before_;
  bool made_folder_ = false;
};

// A throw-away program folder as a recipient gets it: the program beside its three greeting
// files, plus a stand-in `konsole` first on PATH that does nothing, so that no terminal and no
// player run while we measure the program itself.
#pragma once

#include <filesystem>
#include <string>

class ProgramFolder {
 public:
  // Copies `program` into a new temporary folder and writes the greeting files there, with
  // `greeting` as the text file's only line.
  ProgramFolder(const std::filesystem::path& program, const std::string& greeting);
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }
  std::filesystem::path Program() const { return program_; }
  // $PATH with the stand-in's folder in front.
  std::string SearchPath() const;

 private:
  std::filesystem::path dir_;
  std::filesystem::path program_;
};

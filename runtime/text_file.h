#pragma once

#include <string>

// A text-file variable: assigned a name, then opened for reading or writing, used and closed.
// Failures raise EInOutError. Writing replaces the file only when Close() has stored every byte:
// a failed write leaves the former content in place.
class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();  // closes; an unclosed write is dropped and the former content stays

  void Assign(const std::string& path);
  const std::string& Name() const { return name_; }
  bool IsOpen() const;

  void Reset();    // open for reading
  void Rewrite();  // create, or replace when it exists, for writing

  // Reads up to the next CR or LF (not included) and moves past one LF, one CR or CR LF.
  void ReadLn(std::string& line);
  void Write(const std::string& bytes);
  void WriteLn();  // writes LF
  void Close();

 private:
  struct State;
  bool FillAhead();
  void PassOn();
  [[noreturn]] void Fail(int error);

  std::string name_;
  State* state_ = nullptr;
};

#pragma once

#include <stdexcept>
#include <string>

// The exception family that handlers raise and the application's error box reports.
// Message() is what the user reads; it is a byte string, not necessarily UTF-8.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// A text-file or stream operation failed; ErrorCode is the runtime's I/O error number.
class EInOutError : public Exception {
 public:
  EInOutError(const std::string& message, int error_code)
      : Exception(message), ErrorCode(error_code) {}
  int ErrorCode;
};

// A file could not be opened as a stream ("Unable to open file ...").
class EFOpenError : public Exception {
  using Exception::Exception;
};

// A process could not be started.
class EProcess : public Exception {
  using Exception::Exception;
};

// A picture's data could not be decoded, or its kind is unknown.
class EInvalidGraphic : public Exception {
  using Exception::Exception;
};

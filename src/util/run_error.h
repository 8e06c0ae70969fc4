// The one error type by which a run stops. It carries the message the user reads:
// the system's own Spanish text, plus what and where (file, block, record, field),
// as 8-bit code page 1252 text like every other text of the core.
#pragma once

#include <stdexcept>
#include <string>

namespace tv {

// What stood in the way of a file operation that failed, for the callers whose message
// depends on it (a table another program holds asks the user to close that program; a
// table they may not write does not).
enum class FileFault {
  kOther,
  kHeld,          // another open holds the file (another program, or another run)
  kNoPermission,  // the user may not read or write it
  kReadOnly,      // it is on a read-only disk or share
  kDiskFull,
};

class RunError : public std::runtime_error {
 public:
  explicit RunError(const std::string& message_cp1252, FileFault fault = FileFault::kOther)
      : std::runtime_error(message_cp1252), fault_(fault) {}
  // The message, in code page 1252.
  const std::string& message() const { return message_; }
  // Why a file operation failed, when the error is one (kOther otherwise).
  FileFault fault() const { return fault_; }

 private:
  std::string message_ = what();
  FileFault fault_;
};

}  // namespace tv

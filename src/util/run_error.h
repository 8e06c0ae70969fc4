// The one error type by which a run stops. It carries the message the user reads:
// the system's own Spanish text, plus what and where (file, block, record, field),
// as 8-bit code page 1252 text like every other text of the core.
#pragma once

#include <stdexcept>
#include <string>

namespace tv {

class RunError : public std::runtime_error {
 public:
  explicit RunError(const std::string& message_cp1252) : std::runtime_error(message_cp1252) {}
  // The message, in code page 1252.
  const std::string& message() const { return message_; }

 private:
  std::string message_ = what();
};

}  // namespace tv

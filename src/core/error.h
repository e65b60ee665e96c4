// The one exception type of the core: it carries the message a user reads.
#pragma once

#include <stdexcept>
#include <string>

namespace velkaro {

/// Thrown by readers, writers and conversions; `what()` is the user-facing message.
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace velkaro

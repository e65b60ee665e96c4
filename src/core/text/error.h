// The core's two exception types: a failure with the message a user reads, and a user's cancel.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace velkaro {

/// Thrown by readers, writers and conversions; `what()` is the user-facing message.
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

/// Thrown by a long loop when the user asked to stop. Not an Error: the front ends report it as a
/// cancel, not a failure. Whoever throws it leaves no output file and the job's data as its
/// contract says.
class Cancelled : public std::exception {
  public:
    const char* what() const noexcept override { return "Cancelled"; }
};

}  // namespace velkaro

// Sets VELKARO_THREADS for the life of the object and puts back what was there.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace velkaro::test {

class ScopedThreads {
  public:
    explicit ScopedThreads(const std::string& value) {
        if (const char* old = std::getenv("VELKARO_THREADS")) old_ = old;
        ::setenv("VELKARO_THREADS", value.c_str(), 1);
    }
    explicit ScopedThreads(int count) : ScopedThreads(std::to_string(count)) {}
    ~ScopedThreads() {
        if (old_)
            ::setenv("VELKARO_THREADS", old_->c_str(), 1);
        else
            ::unsetenv("VELKARO_THREADS");
    }
    ScopedThreads(const ScopedThreads&) = delete;
    ScopedThreads& operator=(const ScopedThreads&) = delete;

  private:
    std::optional<std::string> old_;
};

}  // namespace velkaro::test

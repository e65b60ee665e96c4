// How many threads the long commands use: the processors this process may run on, at most two,
// or the VELKARO_THREADS environment variable. Every output is the same for any count.
#pragma once

#include <exception>
#include <system_error>
#include <thread>

namespace velkaro {

/// Threads for the long commands: VELKARO_THREADS when it holds a whole number from 1 to 64,
/// otherwise the processors the process may run on, at most 2; at least 1.
int work_threads();

/// Runs `band(first, end)` over rows [0, rows): with 2 threads or more as two bands of whole
/// rows, the first on the calling thread and the second on a thread of its own (on the calling
/// thread after the first when no thread can be started); both are finished on return. What
/// either band throws reaches the caller once both have ended, the calling band's first.
template <class Band>
void split_rows(int rows, int threads, Band band) {
    if (threads < 2 || rows < 2) return band(0, rows);
    const int cut = rows / 2;
    std::exception_ptr other_failure;
    std::thread other;
    try {
        other = std::thread([&band, &other_failure, cut, rows] {
            try {
                band(cut, rows);
            } catch (...) {
                other_failure = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        band(0, cut);
        return band(cut, rows);
    }
    try {
        band(0, cut);
    } catch (...) {
        other.join();
        throw;
    }
    other.join();
    if (other_failure) std::rethrow_exception(other_failure);
}

}  // namespace velkaro

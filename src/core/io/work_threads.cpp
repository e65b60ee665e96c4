// The thread count from the environment or the processor affinity.
#include "core/io/work_threads.h"

#include <sched.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace velkaro {

int work_threads() {
    if (const char* text = std::getenv("VELKARO_THREADS")) {
        int n = 0;
        const char* end = text + std::strlen(text);
        const auto r = std::from_chars(text, end, n);
        if (r.ec == std::errc() && r.ptr == end && n >= 1 && n <= 64) return n;
    }
#ifdef __linux__
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set) >= 2 ? 2 : 1;
#endif
    return 1;
}

}  // namespace velkaro

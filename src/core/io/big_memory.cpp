// Huge-page blocks through mmap; small blocks through calloc.
#include "core/io/big_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "core/io/work_threads.h"

namespace velkaro {

namespace {

// Bytes made present by one call of the prefaulting thread: about 10 ms of the kernel's clearing.
constexpr std::size_t kPopulateStep = 2 * kHugePage;

std::size_t round_up(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

void* allocate_zeroed(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    if (bytes < kHugePage) {
        void* block = std::calloc(bytes, 1);
        if (!block) throw std::bad_alloc();
        return block;
    }
    // Map a huge page more than needed and give back the ends outside the aligned stretch.
    const std::size_t size = round_up(bytes);
    if (size < bytes || size + kHugePage < size) throw std::bad_alloc();
    void* mapped =
        ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) ::munmap(mapped, aligned - start);
    const std::uintptr_t tail = start + size + kHugePage - (aligned + size);
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* block = reinterpret_cast<void*>(aligned);
    advise_huge_pages(block, size);
    return block;
}

void free_zeroed(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes < kHugePage)
        std::free(block);
    else
        ::munmap(block, round_up(bytes));
}

void advise_huge_pages(void* begin, std::size_t bytes) noexcept {
#ifdef MADV_HUGEPAGE
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t last = (start + bytes) / kHugePage * kHugePage;
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}

void populate_now(void* begin, std::size_t bytes) noexcept {
#ifdef MADV_POPULATE_WRITE
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + 4095) / 4096 * 4096;
    const std::uintptr_t last = (start + bytes) / 4096 * 4096;
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)bytes;
#endif
}

PrefaultAhead::PrefaultAhead(void* begin, std::size_t bytes, std::size_t window)
    : begin_(static_cast<char*>(begin)),
      bytes_(bytes),
      window_(window),
      step_(std::max(window / 4, kHugePage)) {
#ifdef MADV_POPULATE_WRITE
    if (bytes_ == 0 || window_ == 0 || work_threads() < 2) return;
    try {
        thread_ = std::thread(&PrefaultAhead::run, this);
    } catch (const std::system_error&) {
        // No thread: the filling thread meets the faults itself.
    }
#endif
}

PrefaultAhead::~PrefaultAhead() {
    if (!thread_.joinable()) return;
    stop_.store(true);
    { std::lock_guard lock(mutex_); }
    wake_.notify_one();
    thread_.join();
}

void PrefaultAhead::run() {
#ifdef MADV_POPULATE_WRITE
    std::size_t done = 0;  // bytes from the start made present
    const auto start = reinterpret_cast<std::uintptr_t>(begin_);
    while (!stop_.load()) {
        const std::size_t target = std::min(bytes_, used_.load(std::memory_order_relaxed) + window_);
        if (target > done) {
            // Whole pages only, from the page holding byte `done` on; a few MiB a call, so that
            // a stop is seen soon.
            const std::size_t until = std::min(target, done + kPopulateStep);
            const std::uintptr_t from = (start + done) / 4096 * 4096;
            const std::uintptr_t to = (start + until + 4095) / 4096 * 4096;
            if (::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) != 0) return;
            done = until;
            if (done == bytes_) return;
            continue;
        }
        std::unique_lock lock(mutex_);
        wake_.wait(lock,
                   [&] { return stop_.load() || used_.load(std::memory_order_relaxed) + window_ > done; });
    }
#endif
}

}  // namespace velkaro

// Memory for the large arrays (per-pixel table, brightness plane, toolpath): 2 MiB-aligned blocks
// the kernel is asked to back with huge pages, so that first use faults once per 2 MiB instead
// of once per 4 KiB page.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>
#include <utility>

namespace velkaro {

/// Size and alignment of a huge page.
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

/// A zero-filled block of `bytes` bytes, nullptr for 0. Blocks of kHugePage bytes or more are
/// kHugePage-aligned fresh memory asked for huge pages (without them where the kernel refuses),
/// not touched until used. Throws std::bad_alloc when there is no memory.
void* allocate_zeroed(std::size_t bytes);
/// Gives back a block of allocate_zeroed of the same `bytes`.
void free_zeroed(void* block, std::size_t bytes) noexcept;
/// Asks for huge pages on the whole huge pages inside [begin, begin + bytes), memory not yet
/// touched; where the kernel refuses nothing changes.
void advise_huge_pages(void* begin, std::size_t bytes) noexcept;
/// Makes the whole pages inside [begin, begin + bytes), memory about to be written, present in
/// one call, which costs about half of faulting them in one at a time; where the kernel cannot,
/// nothing changes and the first writes fault as usual.
void populate_now(void* begin, std::size_t bytes) noexcept;

/// Makes the pages of a block that is filled from its start present ahead of the filling, on a
/// thread of its own when work_threads() is 2 or more, so that the filling thread does not stop
/// for the kernel to clear them. It never writes the block; at most `window` bytes beyond what
/// used() reported are made present. Where the kernel cannot do it, nothing happens.
class PrefaultAhead {
  public:
    PrefaultAhead(void* begin, std::size_t bytes, std::size_t window);
    /// Stops the thread, which finishes the few MiB it is making present.
    ~PrefaultAhead();
    PrefaultAhead(const PrefaultAhead&) = delete;
    PrefaultAhead& operator=(const PrefaultAhead&) = delete;

    /// Reports that the first `bytes` bytes of the block are in use.
    void used(std::size_t bytes) {
        if (!thread_.joinable() || bytes < next_wake_) return;
        next_wake_ = bytes + step_;
        used_.store(bytes, std::memory_order_relaxed);
        {
            std::lock_guard lock(mutex_);  // the thread is either waiting or sees the new value
        }
        wake_.notify_one();
    }

  private:
    void run();

    char* begin_;
    std::size_t bytes_, window_, step_;
    std::size_t next_wake_ = 0;
    std::atomic<std::size_t> used_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

/// A fixed-size array of `T` for which zero bytes are the default value, in a block of
/// allocate_zeroed: new elements cost nothing until written.
template <class T>
class ZeroedArray {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    ZeroedArray() = default;
    /// `count` elements of zero bytes; throws std::bad_alloc when there is no memory.
    explicit ZeroedArray(std::size_t count)
        : data_(static_cast<T*>(allocate_zeroed(count * sizeof(T)))), size_(count) {}
    ZeroedArray(const ZeroedArray& other) : ZeroedArray(other.size_) {
        if (size_) std::memcpy(data_, other.data_, size_ * sizeof(T));
    }
    ZeroedArray(ZeroedArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    ZeroedArray& operator=(ZeroedArray other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~ZeroedArray() { free_zeroed(data_, size_ * sizeof(T)); }

    std::size_t size() const { return size_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

  private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace velkaro

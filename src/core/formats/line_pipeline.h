// A file's lines made into items on one thread and taken in order on another: the reading and the
// state-free part of a line reader (splitting, number reading) beside its stateful part.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/formats/line_file.h"

namespace velkaro {

namespace detail {

// Batches of items going from the preparing thread to the taking one, and the spent ones going
// back, so at most kBatches batches ever exist and their items are made once and filled again.
template <class Item>
struct PreparedBatch {
    std::vector<Item> items;
    std::size_t count = 0;  // the items filled
};

template <class Item>
class PreparedBatches {
  public:
    static constexpr std::size_t kItems = 2048;
    static constexpr std::size_t kBatches = 4;
    using Batch = PreparedBatch<Item>;

    // The preparing side: a cleared batch to fill, or null once the taking side has stopped.
    Batch* empty_batch() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || !spent_.empty() || made_ < kBatches; });
        if (stopped_) return nullptr;
        Batch* batch = nullptr;
        if (!spent_.empty()) {
            batch = spent_.front();
            spent_.pop_front();
        } else {
            batch = &storage_[made_++];
            lock.unlock();
            batch->items.resize(kItems);
        }
        batch->count = 0;
        return batch;
    }
    void hand_over(Batch* batch) {
        {
            std::lock_guard lock(mutex_);
            full_.push_back(batch);
        }
        changed_.notify_all();
    }
    // The end of the lines, with the failure that ended them if any.
    void finish(std::exception_ptr failure) {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
            failure_ = std::move(failure);
        }
        changed_.notify_all();
    }

    // The taking side: the next full batch, or null at the end; rethrows the preparing side's
    // failure once every batch before it is taken.
    Batch* full_batch() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return finished_ || !full_.empty(); });
        if (full_.empty()) {
            if (failure_) std::rethrow_exception(failure_);
            return nullptr;
        }
        Batch* batch = full_.front();
        full_.pop_front();
        return batch;
    }
    void give_back(Batch* batch) {
        {
            std::lock_guard lock(mutex_);
            spent_.push_back(batch);
        }
        changed_.notify_all();
    }
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    Batch storage_[kBatches];
    std::size_t made_ = 0;
    std::deque<Batch*> full_, spent_;
    bool finished_ = false, stopped_ = false;
    std::exception_ptr failure_;
};

}  // namespace detail

/// Reads the lines of the file at `path` as for_each_file_line does and calls
/// `prepare(std::string_view line, Item& item)` for each, then `take(Item& item)` for each in the
/// file's order. Items are made once and reused, so `prepare` gets one that may hold an earlier
/// line's values and must set all of it. With `threads` >= 2 the reading and `prepare` run on a
/// thread of their own, in batches of a few thousand lines, while the calling thread takes;
/// otherwise (or when no thread can be started) each line is prepared and taken in turn.
/// `prepare` must not depend on what `take` did; it is called on one thread only, as `take` is on
/// the calling one.
/// Throws what reading the file or `prepare` throws (Error), after taking every line before the
/// failure, and what `take` throws, after the reading thread has stopped.
template <class Item, class Prepare, class Take>
void for_each_prepared_file_line(const std::filesystem::path& path, int threads, Prepare prepare, Take take) {
    const auto in_turn = [&] {
        Item item{};
        for_each_file_line(path, [&](std::string_view line) {
            prepare(line, item);
            take(item);
            return true;
        });
    };
    if (threads < 2) return in_turn();

    using Batches = detail::PreparedBatches<Item>;
    Batches batches;
    std::thread reader;
    try {
        reader = std::thread([&] {
            std::exception_ptr failure;
            typename Batches::Batch* batch = nullptr;
            try {
                batch = batches.empty_batch();
                if (batch) {
                    for_each_file_line(path, [&](std::string_view line) {
                        if (batch->count == Batches::kItems) {
                            batches.hand_over(std::exchange(batch, nullptr));
                            batch = batches.empty_batch();
                            if (!batch) return false;
                        }
                        prepare(line, batch->items[batch->count]);
                        ++batch->count;  // only once prepared: a failed line is not taken
                        return true;
                    });
                }
            } catch (...) {
                failure = std::current_exception();
            }
            // The lines prepared before the end or the failure are taken first.
            if (batch) batches.hand_over(batch);
            batches.finish(std::move(failure));
        });
    } catch (const std::system_error&) {
        return in_turn();
    }
    try {
        while (typename Batches::Batch* batch = batches.full_batch()) {
            for (std::size_t i = 0; i < batch->count; ++i) take(batch->items[i]);
            batches.give_back(batch);
        }
    } catch (...) {
        batches.stop();
        reader.join();
        throw;
    }
    reader.join();
}

}  // namespace velkaro

// Temporary file, buffered writes on the caller's or a background thread, fsync and rename.
#include "core/io/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

#include "core/io/work_threads.h"
#include "core/text/error.h"

namespace velkaro {

OutputFile::OutputFile(std::filesystem::path target, Writing writing, std::uint64_t inline_bytes)
    : target_(std::move(target)), buffer_(kBufferSize, '\0'), inline_bytes_(inline_bytes) {
    // mkstemp replaces the six X characters in place and opens the file, so `pattern` holds the
    // real name only after the call.
    std::string pattern = target_.string() + ".tmpXXXXXX";
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) fail("Cannot create file", errno);
    temp_ = pattern;
    // Only the wish is recorded here; the thread itself is started later by start_writer_when_due.
    background_ = writing == Writing::background && work_threads() >= 2;
}

void OutputFile::start_writer_when_due() {
    // Called before each hand-off; the thread starts once handed_ reaches inline_bytes_.
    // background_ is cleared first, so a thread that fails to start is never tried again and the
    // file stays inline.
    if (!background_ || handed_ < inline_bytes_) return;
    background_ = false;
    try {
        writer_ = std::thread(&OutputFile::writer_loop, this);
    } catch (const std::system_error&) {
        // No thread: the caller goes on writing, as with Writing::inline_.
    }
}

OutputFile::~OutputFile() {
    // Without commit the queued blocks are dropped first, so the writer stops without writing
    // them.
    if (writer_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            queue_.clear();
        }
        stop_writer();
    }
    // fd_ is -1 after commit closed it or after a cancelled sync gave it to its thread, so only an
    // unfinished file is closed and removed here.
    if (fd_ >= 0) {
        ::close(fd_);
        std::error_code ignored;
        std::filesystem::remove(temp_, ignored);
    }
}

void OutputFile::fail(const std::string& what, int error) {
    throw Error(what + " \"" + target_.string() + "\": " + std::strerror(error));
}

void OutputFile::write_all(std::string_view text) {
    // Loops because write may take fewer bytes than asked; EINTR retries, and other errors throw
    // system_error, which write_direct turns into Error and writer_loop into write_error_.
    while (!text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category());
        }
        written_ += static_cast<std::uint64_t>(n);
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    start_writeback();
}

std::string OutputFile::take_spare() {
    std::lock_guard lock(mutex_);
    // Blocks the writer has finished with are reused, so steady writing allocates no new buffers;
    // empty when none has come back yet.
    if (spare_.empty()) return {};
    std::string block = std::move(spare_.back());
    spare_.pop_back();
    return block;
}

void OutputFile::write_direct(std::string_view text) {
    start_writer_when_due();
    // handed_ counts the text whether it is queued or written at once.
    handed_ += text.size();
    if (writer_.joinable()) {
        std::string block = take_spare();
        // The caller's view does not outlive the call, so with a running writer the text is copied
        // into a block.
        block.assign(text);
        return hand_over(std::move(block));
    }
    try {
        write_all(text);
    } catch (const std::system_error& e) {
        fail("Cannot write file", e.code().value());
    }
}

void OutputFile::start_writeback() {
#ifdef __linux__
    // Hands every full stretch to the disk while writing goes on, so the final fsync waits only
    // for the last one. A failure here changes nothing: fsync reports what matters.
    constexpr std::uint64_t kStretch = 8u << 20;
    if (written_ - writeback_from_ < kStretch) return;
    // With written_ at 20 MiB and writeback_from_ at 0, end is 16 MiB: those 16 MiB go to the disk
    // and writeback_from_ becomes 16 MiB.
    const std::uint64_t end = written_ - written_ % kStretch;
    ::sync_file_range(fd_, static_cast<off_t>(writeback_from_), static_cast<off_t>(end - writeback_from_),
                      SYNC_FILE_RANGE_WRITE);
    writeback_from_ = end;
#endif
}

void OutputFile::flush_buffer() {
    start_writer_when_due();
    const std::size_t n = used_;
    // used_ is reset before writing, so a throw leaves an empty buffer; without a writer an n of 0
    // still reaches write_direct, which then writes nothing.
    used_ = 0;
    if (!writer_.joinable()) return write_direct(std::string_view(buffer_.data(), n));
    if (n == 0) return;
    // The full buffer itself goes to the writer and a spare one takes its place: no copy.
    std::string block = take_spare();
    // Sized to kBufferSize before the swap because write and put index buffer_ up to that size;
    // the outgoing block is then cut to its n bytes.
    block.resize(kBufferSize);
    std::swap(block, buffer_);
    block.resize(n);
    handed_ += n;
    hand_over(std::move(block));
}

void OutputFile::hand_over(std::string block) {
    std::unique_lock lock(mutex_);
    // Waits while kQueued blocks are pending, which caps the memory held; a recorded write error
    // ends the wait and is thrown, and the block is dropped.
    changed_.wait(lock, [this] { return queue_.size() < kQueued || write_error_ != 0; });
    if (write_error_ != 0) fail("Cannot write file", write_error_);
    queue_.push_back(std::move(block));
    changed_.notify_all();
}

void OutputFile::writer_loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Returns only when closing_ is set and the queue is empty, so every queued block is
        // written before stop_writer's join returns.
        changed_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        if (queue_.empty()) return;
        std::string block = std::move(queue_.front());
        queue_.pop_front();
        // After the first error later blocks are skipped, but each is still returned as a spare
        // and waiters are woken.
        const bool failed = write_error_ != 0;
        lock.unlock();
        int error = 0;
        if (!failed) {
            try {
                write_all(block);
            } catch (const std::system_error& e) {
                error = e.code().value();
            }
        }
        lock.lock();
        if (error != 0 && write_error_ == 0) write_error_ = error;
        spare_.push_back(std::move(block));
        changed_.notify_all();
    }
}

void OutputFile::stop_writer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the writer cannot test the condition and then miss this wake.
        closing_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

namespace {

// The commits started in the background, and the failures not yet reported.
struct BackgroundCommits {
    std::mutex mutex;
    std::vector<std::thread> threads;
    std::vector<std::string> failures;
    // When set, failures go to it instead of into failures.
    std::function<void(const std::string&)> report;
    // At exit every started file is still finished.
    ~BackgroundCommits() {
        // Runs when statics are destroyed, so the program's end waits for every commit still
        // running.
        for (std::thread& t : threads) t.join();
    }
    void join_all() {
        std::vector<std::thread> started;
        {
            std::lock_guard lock(mutex);
            // Joined outside the lock, since the committing threads take the same mutex to record
            // their failures.
            started.swap(threads);
        }
        for (std::thread& t : started) t.join();
    }
};

BackgroundCommits& background_commits() {
    static BackgroundCommits commits;
    return commits;
}

}  // namespace

void OutputFile::sync_data(const std::function<bool()>& cancelled) {
    if (!cancelled) {
        if (::fsync(fd_) != 0) fail("Cannot write file", errno);
        return;
    }
    // The sync runs on a thread of its own while `cancelled` is asked. When the user stops, the
    // thread keeps the file: it finishes the sync, closes it and removes it.
    struct Sync {
        std::mutex mutex;
        std::condition_variable done_changed;
        bool done = false, abandoned = false;
        int error = 0;
    };
    // Shared by both sides, so it outlives whichever finishes last; the thread copies fd and temp
    // because the OutputFile may be gone when an abandoned sync ends.
    const auto sync = std::make_shared<Sync>();
    std::thread syncing;
    try {
        syncing = std::thread([sync, fd = fd_, temp = temp_] {
            const int error = ::fsync(fd) != 0 ? errno : 0;
            std::lock_guard lock(sync->mutex);
            sync->done = true;
            sync->error = error;
            // done and abandoned are read and set under one mutex, so exactly one side closes the
            // descriptor.
            if (sync->abandoned) {
                ::close(fd);
                std::error_code ignored;
                std::filesystem::remove(temp, ignored);
            }
            sync->done_changed.notify_all();
        });
    } catch (const std::system_error&) {
        if (::fsync(fd_) != 0) fail("Cannot write file", errno);
        return;
    }
    std::unique_lock lock(sync->mutex);
    // wait_for gives false each 10 ms while not done; cancelled is asked without the lock so the
    // sync can finish meanwhile, and done is checked again after relocking.
    while (!sync->done_changed.wait_for(lock, std::chrono::milliseconds(10), [&] { return sync->done; })) {
        lock.unlock();
        const bool stop = cancelled();
        lock.lock();
        if (stop && !sync->done) {
            sync->abandoned = true;
            // With fd_ at -1 neither commit nor the destructor closes or removes the file; the
            // thread is parked in BackgroundCommits so it is still joined.
            fd_ = -1;  // the thread's now
            lock.unlock();
            BackgroundCommits& commits = background_commits();
            std::lock_guard keep(commits.mutex);
            commits.threads.push_back(std::move(syncing));
            throw Cancelled();
        }
    }
    const int error = sync->error;
    lock.unlock();
    syncing.join();
    if (error != 0) fail("Cannot write file", error);
}

void OutputFile::commit(const std::function<bool()>& cancelled) {
    // Order matters: the writer's last error is checked before any sync, and each failure before
    // the rename leaves the target as it was.
    flush_buffer();
    if (writer_.joinable()) {
        stop_writer();
        if (write_error_ != 0) fail("Cannot write file", write_error_);
    }
    // mkstemp creates the file readable by the owner only; give it the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // umask can only be read by setting it, hence 0 and straight back; a mask of 022 gives 0644.
    if (::fchmod(fd_, 0666 & ~mask) != 0) fail("Cannot write file", errno);
    sync_data(cancelled);
    // A failed close may mean bytes were not stored, so the temporary file is removed instead of
    // renamed; fd_ goes to -1 so the destructor does not close it again.
    if (::close(fd_) != 0) {
        const int saved = errno;
        fd_ = -1;
        std::error_code ignored;
        std::filesystem::remove(temp_, ignored);
        fail("Cannot write file", saved);
    }
    fd_ = -1;
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int saved = errno;
        std::error_code ignored;
        std::filesystem::remove(temp_, ignored);
        fail("Cannot replace file", saved);
    }
    // The rename itself lasts only once the folder's entry is on the disk.
    const std::filesystem::path folder = target_.has_parent_path() ? target_.parent_path() : ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) fail("Cannot write file", errno);
    const bool synced = ::fsync(dir) == 0;
    const int saved = errno;
    ::close(dir);
    if (!synced && saved != EINVAL) fail("Cannot write file", saved);  // EINVAL: a folder that cannot sync
}

void commit_in_background(std::unique_ptr<OutputFile> file) {
    // With fewer than two threads the commit runs here and its failure throws to the caller.
    if (work_threads() < 2) return file->commit();
    BackgroundCommits& commits = background_commits();
    // An earlier commit of the same target must not rename after this one.
    commits.join_all();
    // Shared because the lambda gets a copy: if the thread cannot start, `shared` still owns the
    // file for the commit in the catch.
    const std::shared_ptr<OutputFile> shared(std::move(file));
    try {
        std::thread t([shared, &commits] {
            std::string failure;
            try {
                shared->commit();
                return;
            } catch (const std::exception& e) {
                failure = e.what();
            } catch (...) {
                failure = "Cannot write file \"" + shared->target().string() + "\"";
            }
            std::function<void(const std::string&)> report;
            {
                std::lock_guard lock(commits.mutex);
                // Without a report function the message waits for wait_background_commits; with
                // one, it is called after the mutex is released.
                if (!commits.report) {
                    commits.failures.push_back(std::move(failure));
                    return;
                }
                report = commits.report;
            }
            report(failure);
        });
        std::lock_guard lock(commits.mutex);
        commits.threads.push_back(std::move(t));
    } catch (const std::system_error&) {
        shared->commit();  // no thread: at once
    }
}

void report_background_failures(std::function<void(const std::string&)> report) {
    BackgroundCommits& commits = background_commits();
    std::lock_guard lock(commits.mutex);
    commits.report = std::move(report);
}

void wait_background_commits() {
    BackgroundCommits& commits = background_commits();
    // Joins first so every failure is in; of several, only the first is thrown and the rest are
    // dropped.
    commits.join_all();
    std::vector<std::string> failures;
    {
        std::lock_guard lock(commits.mutex);
        failures.swap(commits.failures);
    }
    if (!failures.empty()) throw Error(failures.front());
}

}  // namespace velkaro

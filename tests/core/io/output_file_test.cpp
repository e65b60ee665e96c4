// Output files replace their target only on commit.
#include "core/io/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "core/io/file_io.h"
#include "core/text/error.h"
#include "support/scoped_threads.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder named after the process id, removed in TearDown. files_in_dir counts
// every entry, so a temporary file left beside the target shows up.
class OutputFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("velkaro_out_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::size_t files_in_dir() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
    fs::path dir;
};

TEST_F(OutputFileTest, CommitWritesLinesWithCrLf) {
    {
        OutputFile out(dir / "a.txt");
        out.line("N1 G90");
        out.put('x');
        out.write("yz");
        // size counts the bytes given so far, including the CR LF added by line: 6 + 2 + 1 + 2 =
        // 11.
        EXPECT_EQ(out.size(), 11u);
        out.commit();
    }
    EXPECT_EQ(read_file(dir / "a.txt"), "N1 G90\r\nxyz");
    // A single entry means no temporary file remains after the commit.
    EXPECT_EQ(files_in_dir(), 1u);
}

TEST_F(OutputFileTest, WithoutCommitEarlierFileStays) {
    {
        OutputFile out(dir / "a.txt");
        out.write("old");
        out.commit();
    }
    {
        OutputFile out(dir / "a.txt");
        out.write(std::string(600000, 'n'));  // larger than the buffer
    }
    // The second file is dropped without a commit, so the target keeps the committed text.
    EXPECT_EQ(read_file(dir / "a.txt"), "old");
    EXPECT_EQ(files_in_dir(), 1u);
}

TEST_F(OutputFileTest, LargeWritesArriveWhole) {
    std::string big;
    for (int i = 0; i < 100000; ++i) big += std::to_string(i) + "\r\n";
    {
        OutputFile out(dir / "big.txt");
        // The text goes in 1000-byte slices, and substr shortens the last slice to what remains.
        for (std::size_t i = 0; i < big.size(); i += 1000) out.write(std::string_view(big).substr(i, 1000));
        out.commit();
    }
    EXPECT_EQ(read_file(dir / "big.txt"), big);
}

TEST_F(OutputFileTest, MissingFolderAndFileAreErrors) {
    // Opening in a folder that does not exist throws at once. read_file's message names the
    // missing file, and file_exists is false both for a missing file and for a folder.
    EXPECT_THROW(OutputFile(dir / "no" / "such" / "a.txt"), Error);
    try {
        read_file(dir / "missing.txt");
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos);
    }
    EXPECT_FALSE(file_exists(dir / "missing.txt"));
    EXPECT_FALSE(file_exists(dir));
}

// Small and large writes mixed, in the order given, whatever writes them.
std::string write_mixed(OutputFile& out) {
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        const std::string line = "N" + std::to_string(i) + " X" + std::to_string(i * 7 % 1000);
        out.line(line);
        expected += line + "\r\n";
        if (i % 1000 == 999) {
            const std::string big(300000 + i, static_cast<char>('a' + i % 26));
            out.write(big);
            expected += big;
        }
        if (i % 7 == 0) {
            out.put('#');
            expected += '#';
        }
    }
    return expected;
}

TEST_F(OutputFileTest, BackgroundWriterWritesTheSameBytes) {
    // The writer thread from the start, from the middle of the file, or never (a small file).
    const std::uint64_t inline_bytes[] = {0, 200000, OutputFile::kInlineBytes};
    for (const int threads : {1, 2}) {
        test::ScopedThreads count(threads);
        for (const std::uint64_t first_inline : inline_bytes) {
            const fs::path target =
                dir / ("t" + std::to_string(threads) + "_" + std::to_string(first_inline));
            std::string expected;
            {
                // The third argument is the byte count at which the writer thread takes over, as
                // in the cases above. size must equal the bytes given, whichever thread wrote
                // them.
                OutputFile out(target, Writing::background, first_inline);
                expected = write_mixed(out);
                EXPECT_EQ(out.size(), expected.size());
                out.commit();
            }
            EXPECT_EQ(read_file(target), expected) << threads << " " << first_inline;
        }
    }
    // Two thread counts times three starting points make six targets and nothing else.
    EXPECT_EQ(files_in_dir(), 6u);
}

TEST_F(OutputFileTest, BackgroundWriterWithoutCommitLeavesTheEarlierFile) {
    test::ScopedThreads two(2);
    {
        OutputFile out(dir / "a.txt");
        out.write("old");
        out.commit();
    }
    {
        OutputFile out(dir / "a.txt", Writing::background, 0);
        write_mixed(out);  // several blocks queued when the file is dropped
    }
    EXPECT_EQ(read_file(dir / "a.txt"), "old");
    EXPECT_EQ(files_in_dir(), 1u);
}

// A file size limit makes the writes fail with EFBIG; the limit is lifted again at the end.
class FileSizeLimit {
  public:
    // The old limit is saved so it can be put back. SIGXFSZ is ignored so that a write past the
    // limit fails with EFBIG instead of the signal's default action ending the process.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

  private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

TEST_F(OutputFileTest, FailedWriteIsAnErrorOnEitherThread) {
    for (const int threads : {1, 2}) {
        test::ScopedThreads count(threads);
        {
            OutputFile out(dir / "a.txt");
            out.write("old");
            out.commit();
        }
        {
            // At 100000 bytes the limit is far below what write_mixed gives, so the failure comes
            // either inside write_mixed or at the commit, and the catch accepts both.
            FileSizeLimit limit(100000);
            OutputFile out(dir / "a.txt", Writing::background, 0);
            try {
                write_mixed(out);
                out.commit();
                FAIL() << threads;
            } catch (const Error& e) {
                EXPECT_NE(std::string(e.what()).find("Cannot write file"), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find("a.txt"), std::string::npos) << e.what();
            }
        }
        // The limit object has gone by here, and the failed file has left the earlier text and no
        // temporary file.
        EXPECT_EQ(read_file(dir / "a.txt"), "old") << threads;
        EXPECT_EQ(files_in_dir(), 1u) << threads;
    }
}

// Two commits queued to the same target must land in order, so the second text stays.
TEST_F(OutputFileTest, BackgroundCommitsFinishInOrderAndReportAFailureOnce) {
    for (const int threads : {1, 2}) {
        test::ScopedThreads count(threads);
        for (const char* text : {"first", "second"}) {
            auto file = std::make_unique<OutputFile>(dir / "tmp.bmp");
            file->write(text);
            commit_in_background(std::move(file));
        }
        wait_background_commits();
        EXPECT_EQ(read_file(dir / "tmp.bmp"), "second") << threads;
    }
    test::ScopedThreads two(2);
    const fs::path gone = dir / "gone";
    fs::create_directories(gone);
    auto file = std::make_unique<OutputFile>(gone / "tmp.bmp");
    file->write("x");
    // A folder in the way: the rename at the end of the commit fails.
    fs::create_directories(gone / "tmp.bmp" / "inside");
    commit_in_background(std::move(file));
    // Only the first wait throws the failure and the second finds nothing left, while the folder
    // that blocked the rename stays as it was.
    EXPECT_THROW(wait_background_commits(), Error);
    EXPECT_NO_THROW(wait_background_commits());
    EXPECT_TRUE(fs::is_directory(gone / "tmp.bmp"));
}

// A stop asked for while the file goes to the disk leaves the earlier file and, once the sync has
// ended, no temporary file; a sync that ends before anyone asks commits as usual.
TEST_F(OutputFileTest, CommitStoppedDuringTheSyncKeepsTheEarlierFile) {
    {
        OutputFile old(dir / "a.cnc");
        old.write("old");
        old.commit();
    }
    // asked counts calls of the stop function. Every call asks to stop, so a caught Cancelled
    // needs at least one call.
    int asked = 0;
    bool stopped = false;
    {
        OutputFile file(dir / "a.cnc");
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 64; ++i) file.write(block);
        try {
            file.commit([&] {
                ++asked;
                return true;
            });
        } catch (const Cancelled&) {
            stopped = true;
        }
    }
    EXPECT_TRUE(!stopped || asked > 0);
    wait_background_commits();
    EXPECT_EQ(files_in_dir(), 1u) << "no temporary file once the sync has ended";
    // When not stopped, the target holds 64 blocks of 1 << 20 bytes, 67108864 in all. When
    // stopped, it keeps the three bytes of old.
    EXPECT_EQ(fs::file_size(dir / "a.cnc"), stopped ? 3u : 64u << 20);
    // Never asked to stop: the file is replaced.
    OutputFile again(dir / "a.cnc");
    again.write("new");
    // A stop function that always returns false lets the commit replace the target.
    again.commit([] { return false; });
    EXPECT_EQ(read_file(dir / "a.cnc"), "new");
}

// With a report function the failure is told as it happens, once, and not kept for the wait.
TEST_F(OutputFileTest, BackgroundCommitFailureIsReportedAtOnce) {
    test::ScopedThreads two(2);
    std::promise<std::string> told;
    std::atomic<int> reports{0};
    report_background_failures([&](const std::string& failure) {
        // Only the first report sets the promise, since a second set_value on one promise throws.
        // reports still counts every call.
        if (reports++ == 0) told.set_value(failure);
    });
    auto file = std::make_unique<OutputFile>(dir / "tmp.bmp");
    file->write("x");
    fs::create_directories(dir / "tmp.bmp" / "inside");
    commit_in_background(std::move(file));
    std::future<std::string> failure = told.get_future();
    // The wait is bounded at 20 seconds, so a lost report fails the test instead of hanging it.
    ASSERT_EQ(failure.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_NE(failure.get().find("Cannot replace file"), std::string::npos);
    // A failure given to the report function is not kept, so the wait does not throw it.
    EXPECT_NO_THROW(wait_background_commits());
    // An empty function takes the report function away again.
    report_background_failures({});
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace velkaro

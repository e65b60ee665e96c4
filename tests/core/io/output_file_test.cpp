// Output files replace their target only on commit.
#include "core/io/output_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/io/file_io.h"
#include "core/text/error.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;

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
        EXPECT_EQ(out.size(), 11u);
        out.commit();
    }
    EXPECT_EQ(read_file(dir / "a.txt"), "N1 G90\r\nxyz");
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
    EXPECT_EQ(read_file(dir / "a.txt"), "old");
    EXPECT_EQ(files_in_dir(), 1u);
}

TEST_F(OutputFileTest, LargeWritesArriveWhole) {
    std::string big;
    for (int i = 0; i < 100000; ++i) big += std::to_string(i) + "\r\n";
    {
        OutputFile out(dir / "big.txt");
        for (std::size_t i = 0; i < big.size(); i += 1000) out.write(std::string_view(big).substr(i, 1000));
        out.commit();
    }
    EXPECT_EQ(read_file(dir / "big.txt"), big);
}

TEST_F(OutputFileTest, MissingFolderAndFileAreErrors) {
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

}  // namespace
}  // namespace velkaro

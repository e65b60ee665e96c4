// The finishing program as a file: its header, set-up and end, its motion words read as a
// controller reads them (modal), and LinuxCNC's interpreter taking it.
#include "core/plan/finish_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "core/relief/relief_fixture.h"
#include "support/rs274.h"

namespace velkaro {
namespace {

// A 24 x 16 picture: a white top with a dark disc and a gradient, so rows cut, climb and brush.
Job disc_job() {
    // The picture is indexed rows[y][x]: 16 rows of 24 grey values.
    std::vector<std::vector<int>> rows(16, std::vector<int>(24));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            const int dx = x - 8, dy = y - 8;
            // The disc holds points whose squared distance from (8, 8) is under 20, and they get
            // 30. Right of column 16 the grey falls by 10 per column, for example 245 at x = 17
            // and 185 at x = 23. Everything else is 255.
            rows[y][x] = dx * dx + dy * dy < 20 ? 30 : x > 16 ? 255 - 10 * (x - 16) : 255;
        }
    Job job = test::grey_job(rows);
    job.params.coile = 0.25;
    job.params.z_maxgleb = -2;
    // These codes are checked at the head and end of the file: the head must show "M03 S10000" and
    // the end "M05" before "M30".
    job.start_codes = {"M03 S10000"};
    job.stop_codes = {"M05"};
    return job;
}

// A trailing '\r' is stripped so files with CRLF endings compare the same. Empty lines are kept.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The number after `word` in `line`, if the word occurs.
bool word(const std::string& line, char letter, double& value) {
    // A letter counts only at the start of a line or after a space. std::stod reads the longest
    // number that follows. When the letter is missing, value is left untouched, which the modal Z
    // reading below relies on.
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == letter && (i == 0 || line[i - 1] == ' ')) {
            value = std::stod(line.substr(i + 1));
            return true;
        }
    return false;
}

struct Variant {
    const char* name;
    void (*set)(JobParams&);
};

// The second variant changes the cutter, pattern and top skipping. The third turns line numbers
// off (czy_gennrl 0) and sets its own feed.
const Variant kVariants[] = {
    {"defaults", [](JobParams&) {}},
    {"V both skip",
     [](JobParams& p) {
         p.finish_tool_set = true;
         p.finish_tool = {ToolShape::v, 3, 60};
         p.finish_scallop = 0.05;
         p.finish_pattern = FinishPattern::both;
         p.finish_skip_top = true;
     }},
    {"flat columns unnumbered feed",
     [](JobParams& p) {
         p.finish_tool_set = true;
         p.finish_tool = {ToolShape::flat, 2, 90};
         p.finish_pattern = FinishPattern::columns;
         p.czy_gennrl = 0;
         p.finish_feed = 1500;
     }},
};

TEST(FinishFile, HeaderSetUpAndModalMovesAreSound) {
    for (const Variant& v : kVariants) {
        Job job = disc_job();
        v.set(job.params);
        test::FakeUi ui;
        const auto dir = test::temp_folder("finish_file");
        const auto file = dir / "face_finish.cnc";
        const ReliefResult result = generate_finish(job, ui, file, test::fixed_time);
        ASSERT_TRUE(result.written);
        std::vector<std::string> lines = lines_of(read_file(file));
        // Line numbers, when written, go first: drop them.
        for (std::string& line : lines)
            if (job.params.czy_gennrl == 1) {
                ASSERT_EQ(line[0], 'N') << line;
                line = line.substr(line.find(' ') + 1);
            }
        // The lines are joined again with '\n' so the header search can span several lines
        // whatever endings the file used.
        const std::string text = [&] {
            std::string t;
            for (const std::string& l : lines) t += l + "\n";
            return t;
        }();
        SCOPED_TRACE(v.name);
        EXPECT_NE(text.find("; finishing cutter: "), std::string::npos);
        EXPECT_NE(text.find("; scallop height: "), std::string::npos);
        EXPECT_NE(text.find("; stepover: "), std::string::npos);
        EXPECT_NE(text.find("; pattern: "), std::string::npos);
        EXPECT_NE(text.find("M03 S10000\nG90\nG21\nF" + std::to_string(finish_feed_rate(job.params)) + "\n"),
                  std::string::npos);
        EXPECT_TRUE(text.ends_with("M05\nM30\n"));
        // A modal reading: the motion word stays until another; no rapid below the top, no line
        // with a motion word it does not change.
        enum { none, rapid, feed } mode = none;
        double z = NAN;
        std::size_t moves = 0;
        for (const std::string& line : lines) {
            // Comments, M and F lines, and G90/G21 are skipped before the motion checks. Every
            // other line counts as one move.
            if (line.empty() || line[0] == ';' || line[0] == 'M' || line[0] == 'F') continue;
            if (line == "G90" || line == "G21") continue;
            const auto was = mode;
            if (line.starts_with("G0 ")) mode = rapid;
            if (line.starts_with("G1 ")) mode = feed;
            // A line starting with G passes only when it switches between G0 and G1. A repeated
            // G1, or any other G word, leaves mode unchanged and fails.
            if (line.starts_with("G")) {
                EXPECT_NE(mode, was) << "motion word that changes nothing: " << line;
            }
            ASSERT_NE(mode, none) << "a move before any motion word: " << line;
            const double before = z;
            // z keeps the last Z written, as a controller would. It starts as NAN, and since any
            // comparison with NaN is false, the first rapid skips the straight-up check.
            word(line, 'Z', z);
            // A rapid ends above the top; from below it, only straight up.
            double unused = 0;
            if (mode == rapid) {
                EXPECT_GE(z, job.params.z_mingleb) << line;
                if (before < job.params.z_mingleb) {
                    EXPECT_FALSE(word(line, 'X', unused) || word(line, 'Y', unused)) << line;
                }
            }
            ++moves;
        }
        // One move line is expected per entry of tabl_cnc, and result.point_lines must hold the
        // same count.
        EXPECT_EQ(moves, job.geometry.tabl_cnc.size());
        // The program's last Z must be z_wysnad.
        EXPECT_EQ(z, job.params.z_wysnad);
        EXPECT_EQ(job.geometry.tabl_cnc.size(), result.point_lines.size());
    }
}

// A default Job has no picture, so nothing is written and no file is created.
TEST(FinishFile, NoPictureWritesNothing) {
    Job job;
    test::FakeUi ui;
    const auto file = test::temp_folder("finish_none") / "x.cnc";
    EXPECT_FALSE(generate_finish(job, ui, file, test::fixed_time).written);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(FinishFile, Rs274AcceptsTheProgram) {
    constexpr const char* kInterpreter = "/usr/bin/rs274";
    if (!std::filesystem::exists(kInterpreter)) GTEST_SKIP() << "LinuxCNC's rs274 is not installed";
    const auto dir = test::temp_folder("finish_interop");
    for (const Variant& v : kVariants) {
        Job job = disc_job();
        v.set(job.params);
        test::FakeUi ui;
        // The index &v - kVariants gives each variant its own file, finish0.cnc to finish2.cnc.
        const auto file = dir / (std::string("finish") + std::to_string(&v - kVariants) + ".cnc");
        generate_finish(job, ui, file, test::fixed_time);
        const auto log = dir / "rs274.log";
        // All output goes to one log, overwritten on each run and read right after it, so a
        // failure shows that variant's messages. An exit status of 0 means the interpreter
        // accepted the program.
        const std::string command = test::rs274_command(dir, file) + " > '" + log.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << v.name << ":\n" << read_file(log);
    }
}

}  // namespace
}  // namespace velkaro

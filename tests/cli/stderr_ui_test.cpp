// The command-line port: one line per message, no bar off a terminal, Ctrl+C as a cancel request.
#include "cli/stderr_ui.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>

namespace velkaro::cli {
namespace {

std::string contents(std::FILE* f) {
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
    return s;
}

TEST(StderrUi, WritesMessagesAsLinesAndNoBarToAFile) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::tmpfile(), &std::fclose);
    {
        StderrUi ui(f.get());
        ui.kom("brightness testing");
        ui.gauge_max(10);
        ui.gauge_pos(5);
        ui.bl("No found file x");
        ui.e_opis("OK");
        EXPECT_FALSE(ui.process_events());
        std::raise(SIGINT);
        EXPECT_TRUE(ui.process_events()) << "the first Ctrl+C asks for a cancel";
    }
    EXPECT_EQ(contents(f.get()), "brightness testing\nNo found file x\n");
}

}  // namespace
}  // namespace velkaro::cli

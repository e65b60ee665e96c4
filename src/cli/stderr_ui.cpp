// Messages and a throttled progress bar on stderr; Ctrl+C becomes a cancel request.
#include "cli/stderr_ui.h"

#include <signal.h>
#include <unistd.h>

namespace velkaro::cli {

namespace {

// Written only by on_interrupt and read by process_events; a volatile sig_atomic_t is the kind of
// object a signal handler may write and the main code then read.
volatile sig_atomic_t g_cancel = 0;

void on_interrupt(int) {
    g_cancel = 1;
}

}  // namespace

// Whether out is a terminal is checked once, here, and the bar is drawn or not from that answer
// for the object's whole life.
StderrUi::StderrUi(std::FILE* out) : out_(out), terminal_(::isatty(::fileno(out)) == 1) {
    struct sigaction sa {};
    sa.sa_handler = on_interrupt;
    sa.sa_flags = SA_RESETHAND;  // the second Ctrl+C ends the program as usual
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
}

StderrUi::~StderrUi() {
    clear_bar();
    ::signal(SIGINT, SIG_DFL);
}

void StderrUi::clear_bar() {
    // A value of -1 means no bar is on the line, so plain output is not preceded by an erase.
    if (shown_percent_ < 0) return;
    // The carriage return goes back to column 0 and ESC [K erases to the end of the line, so the
    // next text overwrites the bar.
    std::fputs("\r\033[K", out_);
    shown_percent_ = -1;
}

void StderrUi::print_line(const std::string& text) {
    clear_bar();
    std::fputs(text.c_str(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

void StderrUi::kom(const std::string& text) {
    print_line(text);
}

void StderrUi::bl(const std::string& text) {
    print_line(text);
}

void StderrUi::gauge_max(int maximum) {
    maximum_ = maximum;
}

void StderrUi::gauge_pos(int position) {
    if (!terminal_ || maximum_ <= 0) return;
    // Positions are clamped to 0..100; for example position 37 of maximum 200 gives 100 * 37 / 200
    // = 18, and the 100LL product cannot overflow int.
    const int percent = position <= 0          ? 0
                        : position >= maximum_ ? 100
                                               : static_cast<int>(100LL * position / maximum_);
    // The bar is redrawn only when the whole percentage changes, so a run draws it at most 101
    // times.
    if (percent == shown_percent_) return;
    shown_percent_ = percent;
    constexpr int kWidth = 40;
    // For example, 18 % of 40 columns gives 7 filled columns and 33 blanks.
    const int filled = percent * kWidth / 100;
    // %.*s prints `filled` characters of the 40-character string of hashes, and %*s pads with
    // kWidth - filled blanks so the closing bracket stays in place.
    std::fprintf(out_, "\r[%.*s%*s] %3d%%", filled, "########################################",
                 kWidth - filled, "", percent);
    std::fflush(out_);
}

bool StderrUi::process_events() {
    // Once set, the flag stays set: nothing here clears g_cancel, so every later call also reports
    // a cancel.
    return g_cancel != 0;
}

}  // namespace velkaro::cli

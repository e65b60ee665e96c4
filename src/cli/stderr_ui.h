// The command-line front end's UiPort: messages on stderr, a progress bar when stderr is a terminal.
#pragma once

#include <cstdio>
#include <string>

#include "core/model/ui_port.h"

namespace velkaro::cli {

/// Status texts and messages go to `out` one per line; the gauge draws a bar only when `out` is a
/// terminal. The first Ctrl+C asks the running command to cancel; a second one ends the program.
class StderrUi : public UiPort {
  public:
    explicit StderrUi(std::FILE* out = stderr);
    ~StderrUi() override;
    StderrUi(const StderrUi&) = delete;
    StderrUi& operator=(const StderrUi&) = delete;

    void kom(const std::string& text) override;
    void bl(const std::string& text) override;
    void e_opis(const std::string&) override {}
    void gauge_max(int maximum) override;
    void gauge_pos(int position) override;
    bool process_events() override;
    void beep() override {}

  private:
    void print_line(const std::string& text);
    void clear_bar();

    std::FILE* out_;
    bool terminal_;
    int maximum_ = 0;
    int shown_percent_ = -1;  ///< percentage on the bar now; -1 when no bar is drawn
};

}  // namespace velkaro::cli

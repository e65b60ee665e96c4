// A UiPort that records every call, for tests to assert on.
#pragma once

#include <string>
#include <vector>

#include "core/model/ui_port.h"

namespace velkaro::test {

// Each override stores what it receives, so a test can read the calls back in order.
// process_events counts its calls and, once cancel_after is zero or more, returns true for each
// call past that count. For example, cancel_after 2 gives false, false, true, true.
class FakeUi : public UiPort {
  public:
    void kom(const std::string& text) override { koms.push_back(text); }
    void bl(const std::string& text) override { messages.push_back(text); }
    void e_opis(const std::string& text) override { opis.push_back(text); }
    void gauge_max(int maximum) override { gauge_maximum = maximum; }
    void gauge_pos(int position) override { gauge_positions.push_back(position); }
    bool process_events() override {
        ++events;
        return cancel_after >= 0 && events > cancel_after;
    }
    void beep() override { ++beeps; }
    void enable_preview(bool enabled) override { preview_enabled = enabled; }
    void message(const std::string& text) override { shown.push_back(text); }

    // Gives an empty string when no kom call was recorded, so a test can compare it without
    // checking for emptiness first.
    std::string last_kom() const { return koms.empty() ? std::string() : koms.back(); }

    std::vector<std::string> koms;
    std::vector<std::string> messages;
    std::vector<std::string> opis;
    std::vector<std::string> shown;  ///< texts of message()
    std::vector<int> gauge_positions;
    // -1 shows that gauge_max was never called.
    int gauge_maximum = -1;
    int events = 0;
    int beeps = 0;
    int cancel_after = -1;  ///< process_events reports a cancel after this many calls (-1: never)
    bool preview_enabled = false;
};

}  // namespace velkaro::test

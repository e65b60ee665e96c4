// How every long loop lets window events run and notices the user's cancel.
#pragma once

#include <cstdint>

#include "core/model/ui_port.h"
#include "core/text/error.h"

namespace velkaro {

/// Throws Cancelled; kept out of line so that the loops that check stay small.
[[noreturn, gnu::cold, gnu::noinline]] inline void throw_cancelled() {
    throw Cancelled();
}

/// Lets pending window events run; throws Cancelled when the user asked to stop.
inline void check_cancel(UiPort& ui) {
    if (ui.process_events()) throw_cancelled();
}

/// Lets pending window events run at most once per `interval` units of work; a cancel request
/// throws Cancelled.
class EventPump {
  public:
    EventPump(UiPort& ui, std::int64_t interval) : ui_(ui), interval_(interval > 0 ? interval : 1) {}

    /// One unit of work done; pumps when the interval is full.
    void tick() {
        if (++count_ >= interval_) now();
    }
    /// Pumps at once (the end of a row) and starts a new interval.
    void now() {
        count_ = 0;
        check_cancel(ui_);
    }

  private:
    UiPort& ui_;
    std::int64_t interval_;
    std::int64_t count_ = 0;
};

}  // namespace velkaro

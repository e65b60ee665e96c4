// Throttled event pumping for the long loops of tracing and clearing, with the user's cancel.
#pragma once

#include <cstdint>

#include "core/error.h"
#include "core/ui_port.h"

namespace velkaro {

/// Lets pending window events run at most once per `interval` units of work; a cancel request
/// ends the running command with Error("Cancelled").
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
        if (ui_.process_events()) throw Error("Cancelled");
    }

  private:
    UiPort& ui_;
    std::int64_t interval_;
    std::int64_t count_ = 0;
};

}  // namespace velkaro

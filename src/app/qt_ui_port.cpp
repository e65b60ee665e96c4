// Status line, message box with beep, description field, gauge and throttled event pumping.
#include "app/qt_ui_port.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "app/dialogs.h"
#include "app/info_field.h"
#include "core/settings/message_texts.h"

namespace velkaro::app {

namespace {
constexpr qint64 kPumpIntervalNs = 16'000'000;  // about 60 pumps a second
// Reading the clock on every call would cost a per-pixel loop a good part of its time, so the
// clock is read every `stride_` calls, the stride adapting to keep reads about a millisecond apart.
constexpr qint64 kCheckIntervalNs = 1'000'000;
constexpr int kMaxStride = 4096;
}  // namespace

QString QtUiPort::shown(const std::string& text) const {
    return QString::fromStdString(texts_ ? shown_message(*texts_, text) : text);
}

void QtUiPort::kom(const std::string& text) {
    c_.status->setText(shown(text));
}

void QtUiPort::bl(const std::string& text) {
    QApplication::beep();
    dialogs_.get().message(c_.window, shown(text));
}

void QtUiPort::message(const std::string& text) {
    dialogs_.get().message(c_.window, shown(text));
}

void QtUiPort::e_opis(const std::string& text) {
    c_.opis->setText(shown(text));
    // Commands write "Please wait" here before long work that pumps no events.
    c_.opis->repaint();
}

void QtUiPort::gauge_max(int maximum) {
    // A maximum of 0 would turn the bar into a busy indicator; a one-row picture shows it full.
    c_.gauge->setRange(0, std::max(maximum, 1));
}

void QtUiPort::gauge_pos(int position) {
    c_.gauge->setValue(std::clamp(position, 0, c_.gauge->maximum()));
}

bool QtUiPort::process_events() {
    if (clock_thread_.joinable()) {
        // One relaxed load a call: as cheap as the count below, and it follows the clock.
        if (pump_due_.load(std::memory_order_relaxed)) {
            pump_due_.store(false, std::memory_order_relaxed);
            pump();
        }
        return cancel_;
    }
    if (++calls_ < stride_) return cancel_;
    calls_ = 0;
    if (!clock_.isValid()) clock_.start();
    const qint64 now = clock_.nsecsElapsed();
    if (now - last_check_ < kCheckIntervalNs / 2 && stride_ < kMaxStride)
        stride_ *= 2;
    else if (now - last_check_ > kCheckIntervalNs * 4 && stride_ > 1)
        stride_ /= 2;
    last_check_ = now;
    if (last_pump_ < 0 || now - last_pump_ >= kPumpIntervalNs) pump();
    return cancel_;
}

void QtUiPort::pump() {
    if (on_pump_) on_pump_();
    QApplication::processEvents();
    if (!clock_.isValid()) clock_.start();
    last_pump_ = clock_.nsecsElapsed();
}

void QtUiPort::reset_cancel() {
    cancel_ = false;
    stride_ = 1;
    calls_ = 0;
    command_ended();
    pump_due_ = true;
    clock_thread_ = std::jthread([this](std::stop_token stop) {
        std::mutex m;
        std::condition_variable_any wake;
        std::unique_lock lock(m);
        while (!stop.stop_requested()) {
            wake.wait_for(lock, stop, std::chrono::nanoseconds(kPumpIntervalNs), [] { return false; });
            pump_due_.store(true, std::memory_order_relaxed);
        }
    });
}

void QtUiPort::command_ended() {
    if (!clock_thread_.joinable()) return;
    clock_thread_.request_stop();
    clock_thread_.join();
}

QtUiPort::~QtUiPort() {
    command_ended();
}

void QtUiPort::beep() {
    QApplication::beep();
}

void QtUiPort::enable_preview(bool enabled) {
    c_.preview_button->setEnabled(enabled);
}

}  // namespace velkaro::app

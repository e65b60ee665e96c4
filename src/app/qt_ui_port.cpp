// Status line, message box with beep, description field, gauge and throttled event pumping.
#include "app/qt_ui_port.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <algorithm>

#include "app/dialogs.h"

namespace velkaro::app {

namespace {
constexpr qint64 kPumpIntervalMs = 16;  // about 60 pumps a second
}

void QtUiPort::kom(const std::string& text) {
    c_.status->setText(QString::fromStdString(text));
}

void QtUiPort::bl(const std::string& text) {
    QApplication::beep();
    dialogs_.get().message(c_.window, QString::fromStdString(text));
}

void QtUiPort::message(const std::string& text) {
    dialogs_.get().message(c_.window, QString::fromStdString(text));
}

void QtUiPort::e_opis(const std::string& text) {
    c_.opis->setText(QString::fromStdString(text));
    c_.opis->setCursorPosition(0);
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
    if (!last_pump_.isValid() || last_pump_.elapsed() >= kPumpIntervalMs) {
        if (on_pump_) on_pump_();
        QApplication::processEvents();
        last_pump_.restart();
    }
    return cancel_;
}

void QtUiPort::beep() {
    QApplication::beep();
}

void QtUiPort::enable_preview(bool enabled) {
    c_.preview_button->setEnabled(enabled);
}

}  // namespace velkaro::app

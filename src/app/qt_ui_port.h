// The main window's side of UiPort: status line, message box, description field, gauge, events.
#pragma once

#include <QElapsedTimer>
#include <atomic>
#include <functional>
#include <thread>

#include "core/model/texts.h"
#include "core/model/ui_port.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace velkaro::app {

class Dialogs;
class InfoField;

/// The controls the port writes to; all belong to the main window.
struct PortControls {
    QWidget* window = nullptr;
    QLabel* status = nullptr;
    InfoField* opis = nullptr;
    QProgressBar* gauge = nullptr;
    QWidget* preview_button = nullptr;
};

class QtUiPort : public UiPort {
  public:
    QtUiPort(PortControls controls, Dialogs& dialogs) : c_(controls), dialogs_(dialogs) {}

    void kom(const std::string& text) override;
    void bl(const std::string& text) override;
    void e_opis(const std::string& text) override;
    void gauge_max(int maximum) override;
    void gauge_pos(int position) override;
    /// Pumps pending events at most about 60 times a second, cheaply when called per pixel; true
    /// once a cancel was requested. While a command runs a clock thread marks each pump as due,
    /// so a call pumps when it is, however seldom or often the command calls.
    bool process_events() override;
    void beep() override;
    void enable_preview(bool enabled) override;
    void message(const std::string& text) override;

    /// Marks the running command as cancelled (Esc, or closing the window).
    void request_cancel() { cancel_ = true; }
    /// Clears the cancel mark before a command starts (and lets its first calls pump at once);
    /// starts the clock thread that marks pumps as due.
    void reset_cancel();
    /// The command has ended: the clock thread stops.
    void command_ended();
    ~QtUiPort() override;
    bool cancel_requested() const { return cancel_; }
    /// Called on each real pump, so the window can refresh what a command changed.
    void set_on_pump(std::function<void()> on_pump) { on_pump_ = std::move(on_pump); }
    /// The language the core's messages are shown in (none: as the core gives them).
    void set_texts(const LanguageTexts* texts) { texts_ = texts; }
    /// Replaces the dialogs messages go through (tests script them).
    void set_dialogs(Dialogs& dialogs) { dialogs_ = dialogs; }

  private:
    PortControls c_;
    std::reference_wrapper<Dialogs> dialogs_;
    const LanguageTexts* texts_ = nullptr;
    /// `text` in the language of texts_.
    QString shown(const std::string& text) const;
    QElapsedTimer clock_;
    qint64 last_pump_ = -1;  ///< clock time of the last pump, ns (-1: none yet)
    qint64 last_check_ = 0;  ///< clock time of the last clock read, ns
    int stride_ = 1;         ///< calls between clock reads
    int calls_ = 0;
    std::function<void()> on_pump_;
    bool cancel_ = false;
    // Set by the clock thread every pump interval while a command runs.
    std::atomic<bool> pump_due_{false};
    std::jthread clock_thread_;

    // Pumps now, when the last pump is the interval ago.
    void pump();
};

}  // namespace velkaro::app

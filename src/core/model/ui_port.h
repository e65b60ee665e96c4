// The core's only window on a user: status line, messages, description field, gauge, events.
#pragma once

#include <string>

namespace velkaro {

/// Implemented by the Qt program, the command-line front end and the tests' recording fake.
class UiPort {
  public:
    virtual ~UiPort() = default;
    /// Replaces the status line text.
    virtual void kom(const std::string& text) = 0;
    /// Beeps and shows a modal message with one OK button.
    virtual void bl(const std::string& text) = 0;
    /// Replaces the one-line description field under the picture.
    virtual void e_opis(const std::string& text) = 0;
    /// Sets the progress gauge's maximum.
    virtual void gauge_max(int maximum) = 0;
    /// Sets the progress gauge's position.
    virtual void gauge_pos(int position) = 0;
    /// Lets pending window events run; returns true when the user asked to cancel.
    virtual bool process_events() = 0;
    /// The system's default beep.
    virtual void beep() = 0;
    /// Enables or disables the main window's "3D preview" button.
    virtual void enable_preview(bool /*enabled*/) {}
    /// Shows a modal message with one OK button, without a beep; by default on the status line.
    virtual void message(const std::string& text) { kom(text); }
};

/// A port that passes every call on to another; a subclass overrides only what it shows itself.
class ForwardingUiPort : public UiPort {
  public:
    explicit ForwardingUiPort(UiPort& next) : next_(next) {}
    void kom(const std::string& text) override { next_.kom(text); }
    void bl(const std::string& text) override { next_.bl(text); }
    void e_opis(const std::string& text) override { next_.e_opis(text); }
    void gauge_max(int maximum) override { next_.gauge_max(maximum); }
    void gauge_pos(int position) override { next_.gauge_pos(position); }
    bool process_events() override { return next_.process_events(); }
    void beep() override { next_.beep(); }
    void enable_preview(bool enabled) override { next_.enable_preview(enabled); }
    void message(const std::string& text) override { next_.message(text); }

  private:
    UiPort& next_;
};

/// A port that shows nothing; for batch work where no user is watching.
class NullUiPort : public UiPort {
  public:
    void kom(const std::string&) override {}
    void bl(const std::string&) override {}
    void e_opis(const std::string&) override {}
    void gauge_max(int) override {}
    void gauge_pos(int) override {}
    bool process_events() override { return false; }
    void beep() override {}
};

}  // namespace velkaro

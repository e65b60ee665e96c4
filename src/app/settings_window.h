// TForm_ustaw, the settings window: every control writes its job parameter the moment it changes.
#pragma once

#include <QDialog>
#include <functional>

#include "app/dialogs.h"
#include "app/settings_controls.h"
#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro::app {

class FinishGroup;

class TForm_ustaw : public QDialog {
    Q_OBJECT
  public:
    /// A window over `job`; `language_chosen` runs after a language file was picked and loaded,
    /// so the caller can put its texts on every window; `machine_changed` runs after a GRBL
    /// listing was loaded, and when the window closes after a machine figure was typed, so the
    /// caller can estimate the program again.
    TForm_ustaw(Job& job, UiPort& ui, std::function<Dialogs&()> dialogs,
                std::function<void()> language_chosen, std::function<void()> machine_changed);
    /// Closes the window; a typed machine figure then runs `machine_changed`.
    void done(int result) override;

    /// przypiszzini's part on this window: every control shows its parameter, and the change
    /// handling writes the shown values back and applies the enabling rules.
    void przypiszzini();
    /// The two memos show the start and stop code lists.
    void show_codes();
    /// The window's controls, as built.
    const SettingsControls& controls() const { return c_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    /// Makes every control, each under its designer name, and fills c_.
    void build();
    void connect_controls();
    void EditChange(SettingsControl field);
    void EditExit(SettingsControl field);
    using FieldRule = bool (*)(JobParams&, UiPort&, SettingsControl, std::string_view, char);
    /// Checks number field `field` by `rule`; its status text also shows beside the field.
    void check_field(SettingsControl field, FieldRule rule);
    void CheckBoxClick(SettingsControl box);
    void RadioGroupClick(SettingsControl group, int index);
    void ToolShapeClick(int index);
    void ToolAngleChange();
    /// The machine fields show the job's machine profile, their errors hidden.
    void show_machine();
    void show_rough();
    /// A typed machine figure sets its key; a refused one shows its error beside the field.
    void MachineFieldChange(const MachineField& field);
    void RoughFieldChange(const MachineField& field);
    /// Reads a GRBL settings listing the user picks into the machine profile, then runs
    /// `machine_changed`; a refused listing is shown and leaves the profile as it was.
    void ButtonLoadGrblClick();
    void ed_znrchChange();
    void spe_procChange(int value);
    void rb_plClick();
    void rb_pClick();
    void Button1Click();
    void SpeedButton1Click();
    void BitBtn2Click();
    void memo_changed(QPlainTextEdit* memo);
    void set_look(const StanKontrolki& look);

    Job& job_;
    UiPort& ui_;
    std::function<Dialogs&()> dialogs_;
    std::function<void()> language_chosen_;
    std::function<void()> machine_changed_;
    bool machine_typed_ = false;  ///< a machine figure was taken since the last estimate
    bool filling_codes_ = false;
    SettingsControls c_;
    FinishGroup* finish_ = nullptr;  ///< the "Finishing" group
};

}  // namespace velkaro::app

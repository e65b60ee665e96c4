// TForm_ustaw, the settings window: every control writes its job parameter the moment it changes.
#pragma once

#include <QDialog>
#include <QHash>
#include <functional>
#include <stdexcept>
#include <string_view>

#include "app/dialogs.h"
#include "core/model/job.h"
#include "core/model/ui_port.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace velkaro::app {

class TForm_ustaw : public QDialog {
    Q_OBJECT
  public:
    /// A window over `job`; `language_chosen` runs after a language file was picked and loaded,
    /// so the caller can put its texts on every window.
    TForm_ustaw(Job& job, UiPort& ui, std::function<Dialogs&()> dialogs,
                std::function<void()> language_chosen);

    /// przypiszzini's part on this window: every control shows its parameter, and the change
    /// handling writes the shown values back and applies the enabling rules.
    void przypiszzini();
    /// The two memos show the start and stop code lists.
    void show_codes();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    /// The control named `name`, as built; throws std::logic_error when there is none of type T,
    /// so a renamed control fails the first test that opens the window.
    template <class T>
    T* control(const QString& name) const {
        T* c = qobject_cast<T*>(controls_.value(name));
        if (!c) throw std::logic_error("settings window has no control " + name.toStdString());
        return c;
    }
    void EditChange(std::string_view name);
    void EditExit(std::string_view name);
    using FieldRule = bool (*)(JobParams&, UiPort&, std::string_view, std::string_view, char);
    /// Checks number field `name` by `rule`; its status text also shows beside the field.
    void check_field(std::string_view name, FieldRule rule);
    void CheckBoxClick(std::string_view name);
    void RadioGroupClick(std::string_view name, int index);
    void ToolShapeClick(int index);
    void ToolAngleChange();
    /// The machine fields show the job's machine profile, their errors hidden.
    void show_machine();
    /// A typed machine figure sets its key; a refused one shows its error beside the field.
    void MachineFieldChange(std::string_view key);
    /// Reads a GRBL settings listing the user picks into the machine profile and estimates the
    /// known program again; a refused listing is shown and leaves the profile as it was.
    void ButtonLoadGrblClick();
    void ed_znrchChange();
    void spe_procChange(int value);
    void rb_plClick();
    void rb_pClick();
    void Button1Click();
    void SpeedButton1Click();
    void BitBtn2Click();
    void memo_changed(QPlainTextEdit* memo);
    void set_look(std::string_view name, bool enabled, bool editable, bool grey);

    Job& job_;
    UiPort& ui_;
    std::function<Dialogs&()> dialogs_;
    std::function<void()> language_chosen_;
    bool filling_codes_ = false;
    QHash<QString, QWidget*> controls_;  ///< every named control, gathered once after building
};

}  // namespace velkaro::app

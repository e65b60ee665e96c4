// The settings window's controls as typed pointers, filled once by its builder, and the mapping
// from the core's rule tables (SettingsControl) to them.
#pragma once

#include <string_view>
#include <vector>

#include "core/settings/settings_form.h"

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace velkaro::app {

/// A number field and the label beside it that shows its error.
struct NumberField {
    QLineEdit* edit = nullptr;
    QLabel* error = nullptr;
};

/// A radio group and its items in order.
struct RadioGroup {
    QGroupBox* box = nullptr;
    std::vector<QRadioButton*> items;
};

/// A field of a "velkaro" key (the machine profile, the roughing); `key` is its settings key and
/// the field's object name.
struct MachineField {
    std::string_view key;
    NumberField field;
};

/// Every control of the settings window the window's code reaches, by designer name.
struct SettingsControls {
    QLineEdit* elang = nullptr;
    QPushButton* Button1 = nullptr;       ///< choose the language
    QToolButton* SpeedButton1 = nullptr;  ///< default folders
    QCheckBox* cb_usf = nullptr;
    NumberField Edit30;
    QSpinBox* spe_proc = nullptr;
    RadioGroup RG_sciezka;
    RadioGroup GroupBoxToolShape;
    QLineEdit* EditToolAngle = nullptr;
    NumberField Edit37, Edit1, Edit41, Edit40, Edit3, Edit5;
    QCheckBox *CheckBox2 = nullptr, *CheckBox3 = nullptr;
    NumberField Edit6, Edit7;
    RadioGroup rg_znak;
    QCheckBox* cb_krpoi = nullptr;
    NumberField ed_znrch;
    QLabel* l_kodzn = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    NumberField Edit4, Edit2;
    RadioGroup RadioGroup4, RadioGroup2;
    std::vector<MachineField> machine;
    std::vector<MachineField> rough;  ///< the roughing's keys
    QPushButton* ButtonLoadGrbl = nullptr;
    QRadioButton *rb_pl = nullptr, *rb_p = nullptr;
    /// The zig-zag pictures (Image1, Image2, Image4, Image5, Image6) and the X+ one (Image3).
    std::vector<QAbstractButton*> zig_zag_pictures;
    QAbstractButton* Image3 = nullptr;
    QPlainTextEdit *Memo1 = nullptr, *Memo2 = nullptr;
    QCheckBox *CheckBox4 = nullptr, *CheckBoxSimAuto = nullptr, *CheckBoxDepth16 = nullptr,
              *CheckBox5 = nullptr;
    NumberField Edit8;
    QPushButton *BitBtn2 = nullptr, *BitBtn1 = nullptr;

    /// The control the rule tables call `c`; every enumerator maps to one (the compiler checks
    /// that none is left out).
    QWidget* ruled(SettingsControl c) const;
    /// The number field `c` of pola_liczbowe(); throws std::logic_error for any other control.
    const NumberField& number(SettingsControl c) const;
    /// The check box `c` of pola_wyboru(); throws std::logic_error for any other control.
    QCheckBox* check(SettingsControl c) const;
    /// The radio group `c` of grupy_wyboru(); throws std::logic_error for any other control.
    const RadioGroup& radio(SettingsControl c) const;
};

}  // namespace velkaro::app

// The settings window's rule controls, from the core's enumeration to the typed pointers.
#include "app/settings_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <stdexcept>
#include <string>

namespace velkaro::app {

namespace {

// The message gives the enumerator's integer value, such as "settings control 7 is no check box".
// Because this never returns, the switches that call it need no return after it.
[[noreturn]] void no_such(const char* kind, SettingsControl c) {
    throw std::logic_error(std::string("settings control ") + std::to_string(static_cast<int>(c)) +
                           " is no " + kind);
}

}  // namespace

// Each case hands off to the typed lookup, so every control is named in only one place. The switch
// has no default, so the compiler can warn about a missing enumerator. Control reaches the throw
// below only for a value outside the enumeration.
QWidget* SettingsControls::ruled(SettingsControl c) const {
    using C = SettingsControl;
    switch (c) {
        case C::Edit30:
        case C::Edit41:
        case C::Edit37:
        case C::Edit40:
        case C::Edit1:
        case C::Edit4:
        case C::Edit2:
        case C::Edit3:
        case C::Edit5:
        case C::Edit8:
            // This returns the line edit, not its error label, so set_look acts on the field
            // itself.
            return number(c).edit;
        case C::cb_usf:
        case C::CheckBox1:
        case C::CheckBox2:
        case C::CheckBox3:
        case C::cb_krpoi:
        case C::CheckBox5:
        case C::CheckBox4:
        case C::CheckBoxSimAuto:
        case C::CheckBoxDepth16:
            return check(c);
        case C::RadioGroup4:
        case C::RadioGroup2:
        case C::rg_znak:
        case C::RG_sciezka:
            // This returns the group box, so enabling or disabling it reaches all of its radio
            // items.
            return radio(c).box;
        case C::spe_proc:
            return spe_proc;
        case C::EditToolAngle:
            return EditToolAngle;
    }
    no_such("control", c);
}

const NumberField& SettingsControls::number(SettingsControl c) const {
    using C = SettingsControl;
    switch (c) {
        case C::Edit30:
            return Edit30;
        case C::Edit41:
            return Edit41;
        case C::Edit37:
            return Edit37;
        case C::Edit40:
            return Edit40;
        case C::Edit1:
            return Edit1;
        case C::Edit4:
            return Edit4;
        case C::Edit2:
            return Edit2;
        case C::Edit3:
            return Edit3;
        case C::Edit5:
            return Edit5;
        case C::Edit8:
            return Edit8;
        // Every enumerator not listed throws, spe_proc and EditToolAngle included.
        default:
            no_such("number field", c);
    }
}

QCheckBox* SettingsControls::check(SettingsControl c) const {
    using C = SettingsControl;
    switch (c) {
        case C::cb_usf:
            return cb_usf;
        case C::CheckBox1:
            return CheckBox1;
        case C::CheckBox2:
            return CheckBox2;
        case C::CheckBox3:
            return CheckBox3;
        case C::cb_krpoi:
            return cb_krpoi;
        case C::CheckBox5:
            return CheckBox5;
        case C::CheckBox4:
            return CheckBox4;
        case C::CheckBoxSimAuto:
            return CheckBoxSimAuto;
        case C::CheckBoxDepth16:
            return CheckBoxDepth16;
        default:
            no_such("check box", c);
    }
}

// GroupBoxToolShape is not reachable here; its items are wired separately in connect_controls.
const RadioGroup& SettingsControls::radio(SettingsControl c) const {
    using C = SettingsControl;
    switch (c) {
        case C::RadioGroup4:
            return RadioGroup4;
        case C::RadioGroup2:
            return RadioGroup2;
        case C::rg_znak:
            return rg_znak;
        case C::RG_sciezka:
            return RG_sciezka;
        default:
            no_such("radio group", c);
    }
}

}  // namespace velkaro::app

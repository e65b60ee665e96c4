// TForm_ustaw's handlers: each forwards to the settings rules of the core and shows the result.
#include "app/settings_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "core/machine/grbl_settings.h"
#include "core/machine/machine_program.h"
#include "core/settings/cutter_shape_form.h"
#include "core/settings/language.h"
#include "core/settings/settings_form.h"
#include "core/settings/startup.h"
#include "core/settings/velkaro_keys.h"
#include "core/text/error.h"

namespace velkaro::app {

namespace {

QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The main window's port whose status texts also show beside the field being checked.
class FieldPort : public ForwardingUiPort {
  public:
    FieldPort(UiPort& main, QLabel* error) : ForwardingUiPort(main), error_(error) {}
    void kom(const std::string& text) override {
        ForwardingUiPort::kom(text);
        shown_ = !text.empty();
        error_->setText(QString::fromStdString(text));
        error_->setVisible(shown_);
    }
    bool shown() const { return shown_; }

  private:
    QLabel* error_;
    bool shown_ = false;
};

// The keys of the machine profile, which also name their fields.
std::vector<std::string_view> machine_keys() {
    std::vector<std::string_view> keys;
    for (std::string_view key : kVelkaroKeys)
        if (key.starts_with("machine_")) keys.push_back(key);
    return keys;
}

QString join_lines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) list << QString::fromStdString(line);
    return list.join('\n');
}

}  // namespace

TForm_ustaw::TForm_ustaw(Job& job, UiPort& ui, std::function<Dialogs&()> dialogs,
                         std::function<void()> language_chosen)
    : job_(job), ui_(ui), dialogs_(std::move(dialogs)), language_chosen_(std::move(language_chosen)) {
    setObjectName("TForm_ustaw");
    setWindowTitle("Ustawienia");
    setModal(true);
    build();
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->objectName().isEmpty()) controls_.insert(w->objectName(), w);

    // The designed look before filling: frame off, single pass, feed not following depth, no
    // cutter diameter; shown without touching the job.
    JobParams look;
    for (const auto& [box, ticked] : {std::pair{"CheckBox1", false}, std::pair{"CheckBox2", false},
                                      std::pair{"CheckBox3", true}, std::pair{"cb_usf", false}})
        for (const StanKontrolki& s : zaznacz(look, box, ticked))
            set_look(s.nazwa, s.wlaczona, s.edytowalna, s.szara);
    control<QCheckBox>("CheckBox3")->setChecked(true);
    for (const StanKontrolki& s : cutter_shape_look(look))
        set_look(s.nazwa, s.wlaczona, s.edytowalna, s.szara);

    for (std::string_view name : pola_liczbowe()) {
        auto* edit = control<QLineEdit>(q(name));
        connect(edit, &QLineEdit::textChanged, this, [this, name] { EditChange(name); });
        edit->installEventFilter(this);
    }
    for (std::string_view name : pola_wyboru()) {
        auto* box = control<QCheckBox>(q(name));
        connect(box, &QCheckBox::clicked, this, [this, name] { CheckBoxClick(name); });
    }
    for (const GrupaWyboru& g : grupy_wyboru()) {
        const auto buttons = control<QGroupBox>(q(g.nazwa))->findChildren<QRadioButton*>();
        for (int i = 0; i < buttons.size(); ++i)
            connect(buttons[i], &QRadioButton::clicked, this,
                    [this, name = g.nazwa, i] { RadioGroupClick(name, i); });
    }
    const auto shapes = control<QGroupBox>("GroupBoxToolShape")->findChildren<QRadioButton*>();
    for (int i = 0; i < shapes.size(); ++i)
        connect(shapes[i], &QRadioButton::clicked, this, [this, i] { ToolShapeClick(i); });
    auto* angle = control<QLineEdit>("EditToolAngle");
    connect(angle, &QLineEdit::textEdited, this, [this] { ToolAngleChange(); });
    for (std::string_view key : machine_keys())
        connect(control<QLineEdit>(q(key)), &QLineEdit::textEdited, this,
                [this, key] { MachineFieldChange(key); });
    connect(control<QAbstractButton>("ButtonLoadGrbl"), &QAbstractButton::clicked, this,
            [this] { ButtonLoadGrblClick(); });
    auto* separator = control<QLineEdit>("ed_znrch");
    connect(separator, &QLineEdit::textChanged, this, [this] { ed_znrchChange(); });
    separator->installEventFilter(this);
    connect(control<QLineEdit>("Edit6"), &QLineEdit::textChanged, this,
            [this](const QString& text) { job_.params.zd_nad = text.toStdString(); });
    connect(control<QLineEdit>("Edit7"), &QLineEdit::textChanged, this,
            [this](const QString& text) { job_.params.zd_pod = text.toStdString(); });
    connect(control<QSpinBox>("spe_proc"), &QSpinBox::valueChanged, this,
            [this](int value) { spe_procChange(value); });
    connect(control<QRadioButton>("rb_pl"), &QRadioButton::clicked, this, [this] { rb_plClick(); });
    connect(control<QRadioButton>("rb_p"), &QRadioButton::clicked, this, [this] { rb_pClick(); });
    // The pictures repeat the click of the direction button that is already selected.
    for (const char* image : {"Image1", "Image2", "Image4", "Image5", "Image6"})
        connect(control<QAbstractButton>(image), &QAbstractButton::clicked, this, [this] { rb_plClick(); });
    connect(control<QAbstractButton>("Image3"), &QAbstractButton::clicked, this, [this] { rb_pClick(); });
    for (const char* memo : {"Memo1", "Memo2"}) {
        auto* edit = control<QPlainTextEdit>(memo);
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] { memo_changed(edit); });
    }
    connect(control<QAbstractButton>("Button1"), &QAbstractButton::clicked, this, [this] { Button1Click(); });
    connect(control<QAbstractButton>("SpeedButton1"), &QAbstractButton::clicked, this,
            [this] { SpeedButton1Click(); });
    connect(control<QAbstractButton>("BitBtn2"), &QAbstractButton::clicked, this, [this] { BitBtn2Click(); });
    connect(control<QAbstractButton>("BitBtn1"), &QAbstractButton::clicked, this, &QDialog::reject);
}

bool TForm_ustaw::eventFilter(QObject* watched, QEvent* event) {
    // Leaving a field for another control, not a message box opening over it.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const std::string name = watched->objectName().toStdString();
            if (name == "ed_znrch")
                ed_znrchChange();
            else
                for (std::string_view field : pola_liczbowe())
                    if (field == name) EditExit(field);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_ustaw::przypiszzini() {
    const JobParams& p = job_.params;
    const char sep = job_.regional.decimal_separator;
    for (std::string_view name : pola_liczbowe())
        control<QLineEdit>(q(name))->setText(QString::fromStdString(tekst_pola(p, name, sep)));
    for (std::string_view name : pola_wyboru()) {
        control<QCheckBox>(q(name))->setChecked(zaznaczony(p, name));
        CheckBoxClick(name);
    }
    for (const GrupaWyboru& g : grupy_wyboru()) {
        const int index = wybrany(p, g.nazwa);
        control<QGroupBox>(q(g.nazwa))->findChildren<QRadioButton*>()[index]->setChecked(true);
        RadioGroupClick(g.nazwa, index);
    }
    control<QGroupBox>("GroupBoxToolShape")
        ->findChildren<QRadioButton*>()[cutter_shape_item(p)]
        ->setChecked(true);
    control<QLineEdit>("EditToolAngle")->setText(QString::fromStdString(cutter_angle_text(p, sep)));
    for (const StanKontrolki& s : cutter_shape_look(p)) set_look(s.nazwa, s.wlaczona, s.edytowalna, s.szara);
    show_machine();
    control<QSpinBox>("spe_proc")->setValue(p.proc_rob_sr_freza);
    spe_procChange(control<QSpinBox>("spe_proc")->value());
    control<QLineEdit>("ed_znrch")->setText(QString(QChar(static_cast<unsigned char>(p.znrozdzhp))));
    control<QLabel>("l_kodzn")->setText(QString::number(static_cast<unsigned char>(p.znrozdzhp)));
    control<QLineEdit>("elang")->setText(QString::fromStdString(p.werjez));
    control<QLineEdit>("Edit6")->setText(QString::fromStdString(p.zd_nad));
    control<QLineEdit>("Edit7")->setText(QString::fromStdString(p.zd_pod));
    auto* plus_minus = control<QRadioButton>("rb_pl");
    auto* plus = control<QRadioButton>("rb_p");
    plus_minus->setAutoExclusive(false);
    plus->setAutoExclusive(false);
    plus->setChecked(p.direction == 1);
    plus_minus->setChecked(p.direction == 2);
    plus_minus->setAutoExclusive(true);
    plus->setAutoExclusive(true);
}

void TForm_ustaw::show_codes() {
    filling_codes_ = true;
    control<QPlainTextEdit>("Memo1")->setPlainText(join_lines(job_.start_codes));
    control<QPlainTextEdit>("Memo2")->setPlainText(join_lines(job_.stop_codes));
    filling_codes_ = false;
}

void TForm_ustaw::EditChange(std::string_view name) {
    check_field(name, pole_zmienione);
}

void TForm_ustaw::EditExit(std::string_view name) {
    check_field(name, pole_opuszczone);
}

void TForm_ustaw::check_field(std::string_view name, FieldRule rule) {
    const QString text = control<QLineEdit>(q(name))->text();
    auto* error = control<QLabel>(q(name) + "Error");
    FieldPort port(ui_, error);
    const bool ok = rule(job_.params, port, name, text.toStdString(), job_.regional.decimal_separator);
    // A number that reads again clears the error beside its field.
    if (ok && !port.shown()) error->hide();
}

void TForm_ustaw::CheckBoxClick(std::string_view name) {
    const bool ticked = control<QCheckBox>(q(name))->isChecked();
    for (const StanKontrolki& s : zaznacz(job_.params, name, ticked))
        set_look(s.nazwa, s.wlaczona, s.edytowalna, s.szara);
}

void TForm_ustaw::RadioGroupClick(std::string_view name, int index) {
    wybierz(job_.params, name, index);
}

void TForm_ustaw::ToolShapeClick(int index) {
    for (const StanKontrolki& s : choose_cutter_shape(job_.params, index))
        set_look(s.nazwa, s.wlaczona, s.edytowalna, s.szara);
}

void TForm_ustaw::ToolAngleChange() {
    const QString text = control<QLineEdit>("EditToolAngle")->text();
    (void)cutter_angle_entered(job_.params, ui_, text.toStdString(), job_.regional.decimal_separator);
}

void TForm_ustaw::show_machine() {
    for (std::string_view key : machine_keys()) {
        const std::string text = velkaro_key_text(job_.params, key, job_.regional.decimal_separator);
        control<QLineEdit>(q(key))->setText(QString::fromStdString(text));
        control<QLabel>(q(key) + "Error")->hide();
    }
}

void TForm_ustaw::MachineFieldChange(std::string_view key) {
    auto* error = control<QLabel>(q(key) + "Error");
    try {
        const std::string text = control<QLineEdit>(q(key))->text().toStdString();
        set_velkaro_key(job_.params, key, text, job_.regional.decimal_separator);
        error->hide();
    } catch (const Error& e) {
        FieldPort(ui_, error).kom(e.what());
    }
}

void TForm_ustaw::ButtonLoadGrblClick() {
    const FileRequest request{QString::fromStdString(job_.folders.katgl), {}, "txt|*.txt|all|*", "txt"};
    const std::filesystem::path chosen = dialogs_().open_file(this, request);
    if (chosen.empty()) return;
    try {
        read_grbl_settings_file(chosen, job_.params.machine);
    } catch (const Error& e) {
        dialogs_().message(this, QString::fromStdString(e.what()));
        return;
    }
    show_machine();
    estimate_machine_program(job_.geometry, job_.params.machine);
}

void TForm_ustaw::ed_znrchChange() {
    if (auto code = ustaw_separator(job_.params, control<QLineEdit>("ed_znrch")->text().toStdString()))
        control<QLabel>("l_kodzn")->setText(QString::number(*code));
}

void TForm_ustaw::spe_procChange(int value) {
    job_.params.proc_rob_sr_freza = value;
}

void TForm_ustaw::rb_plClick() {
    if (control<QRadioButton>("rb_pl")->isChecked()) job_.params.direction = 2;
    if (control<QRadioButton>("rb_p")->isChecked()) job_.params.direction = 1;
}

void TForm_ustaw::rb_pClick() {
    rb_plClick();
}

void TForm_ustaw::Button1Click() {
    const FileRequest request{
        QString::fromStdString(job_.folders.katgl) + "/lang", {}, "lng|*.lng|all|*", "lng"};
    const std::filesystem::path chosen = dialogs_().open_file(this, request);
    if (chosen.empty()) return;
    job_.params.werjez = chosen.filename().string();
    control<QLineEdit>("elang")->setText(QString::fromStdString(job_.params.werjez));
    wczytajwjez(job_, ui_, job_.params.werjez);
    language_chosen_();
}

void TForm_ustaw::SpeedButton1Click() {
    katalogi_domyslne(job_.folders);
}

void TForm_ustaw::BitBtn2Click() {
    // A failed write is reported and the window stays open, so nothing is taken as saved.
    if (zapisz_ustawienia(job_, ui_)) accept();
}

void TForm_ustaw::memo_changed(QPlainTextEdit* memo) {
    if (filling_codes_) return;
    auto& codes = memo->objectName() == "Memo1" ? job_.start_codes : job_.stop_codes;
    codes = linie_tekstu(memo->toPlainText().toStdString());
}

void TForm_ustaw::set_look(std::string_view name, bool enabled, bool editable, bool grey) {
    auto* widget = control<QWidget>(q(name));
    widget->setEnabled(enabled);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setReadOnly(!editable);
        edit->setStyleSheet(grey ? "QLineEdit { background: palette(window); }" : QString());
    }
    widget->setProperty("greyed", grey);
}

}  // namespace velkaro::app

// TForm_ustaw's handlers: each forwards to the settings rules of the core and shows the result.
#include "app/settings_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "app/finish_group.h"
#include "core/machine/grbl_settings.h"
#include "core/settings/cutter_shape_form.h"
#include "core/settings/language.h"
#include "core/settings/message_texts.h"
#include "core/settings/settings_form.h"
#include "core/settings/startup.h"
#include "core/settings/velkaro_keys.h"
#include "core/text/error.h"

namespace velkaro::app {

namespace {

// The main window's port whose status texts also show beside the field being checked.
class FieldPort : public ForwardingUiPort {
  public:
    // Forwards every call to the main window's port and replaces only kom. The error label is
    // borrowed from the window and is not owned.
    FieldPort(UiPort& main, QLabel* error, const LanguageTexts& texts)
        : ForwardingUiPort(main), error_(error), texts_(texts) {}
    void kom(const std::string& text) override {
        // The text is forwarded first, so the status line shows it as well as the label.
        ForwardingUiPort::kom(text);
        // Empty text hides the label and counts as nothing shown.
        shown_ = !text.empty();
        error_->setText(QString::fromStdString(shown_message(texts_, text)));
        error_->setVisible(shown_);
    }
    // This tells check_field whether the rule reported anything while it ran.
    bool shown() const { return shown_; }

  private:
    QLabel* error_;
    const LanguageTexts& texts_;
    bool shown_ = false;
};

// The lines are joined with '\n' and get no trailing newline; an empty vector gives an empty
// string.
QString join_lines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) list << QString::fromStdString(line);
    return list.join('\n');
}

}  // namespace

// `dialogs` is a function, so each dialog use fetches whatever Dialogs object is current at that
// moment.
TForm_ustaw::TForm_ustaw(Job& job, UiPort& ui, std::function<Dialogs&()> dialogs,
                         std::function<void()> language_chosen, std::function<void()> machine_changed)
    : job_(job),
      ui_(ui),
      dialogs_(std::move(dialogs)),
      language_chosen_(std::move(language_chosen)),
      machine_changed_(std::move(machine_changed)) {
    setObjectName("TForm_ustaw");
    setWindowTitle("Ustawienia");
    setModal(true);
    // build() fills c_, and the look and connections below use its pointers, so it must run first.
    build();

    // The designed look before filling: frame off, single pass, feed not following depth, no
    // cutter diameter; shown without touching the job.
    using C = SettingsControl;
    // `look` is a default JobParams, so applying zaznacz and cutter_shape_look to it leaves
    // job_.params untouched.
    JobParams look;
    for (const auto& [box, ticked] : {std::pair{C::CheckBox1, false}, std::pair{C::CheckBox2, false},
                                      std::pair{C::CheckBox3, true}, std::pair{C::cb_usf, false}})
        for (const StanKontrolki& s : zaznacz(look, box, ticked)) set_look(s);
    // Only CheckBox3 is given as ticked above, so only its box is ticked to match.
    c_.CheckBox3->setChecked(true);
    for (const StanKontrolki& s : cutter_shape_look(look)) set_look(s);
    connect_controls();
}

void TForm_ustaw::connect_controls() {
    for (SettingsControl field : pola_liczbowe()) {
        QLineEdit* edit = c_.number(field).edit;
        // textChanged also fires on setText, so przypiszzini's filling runs pole_zmienione on
        // every field.
        connect(edit, &QLineEdit::textChanged, this, [this, field] { EditChange(field); });
        // The filter lets eventFilter see focus leaving the field, which triggers EditExit.
        edit->installEventFilter(this);
    }
    for (SettingsControl box : pola_wyboru())
        connect(c_.check(box), &QCheckBox::clicked, this, [this, box] { CheckBoxClick(box); });
    for (const GrupaWyboru& g : grupy_wyboru()) {
        const auto& items = c_.radio(g.grupa).items;
        // `i` is the item's position in the group, the same index that wybierz and wybrany use.
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            connect(items[i], &QRadioButton::clicked, this,
                    [this, group = g.grupa, i] { RadioGroupClick(group, i); });
    }
    const auto& shapes = c_.GroupBoxToolShape.items;
    for (int i = 0; i < static_cast<int>(shapes.size()); ++i)
        connect(shapes[i], &QRadioButton::clicked, this, [this, i] { ToolShapeClick(i); });
    // textEdited fires only on user typing, so filling these fields from code does not write them
    // back into the params. The same holds for the machine and roughing fields below.
    connect(c_.EditToolAngle, &QLineEdit::textEdited, this, [this] { ToolAngleChange(); });
    for (const MachineField& field : c_.machine)
        connect(field.field.edit, &QLineEdit::textEdited, this,
                [this, &field] { MachineFieldChange(field); });
    for (const MachineField& field : c_.rough)
        connect(field.field.edit, &QLineEdit::textEdited, this, [this, &field] { RoughFieldChange(field); });
    connect(c_.ButtonLoadGrbl, &QAbstractButton::clicked, this, [this] { ButtonLoadGrblClick(); });
    connect(c_.ed_znrch.edit, &QLineEdit::textChanged, this, [this] { ed_znrchChange(); });
    c_.ed_znrch.edit->installEventFilter(this);
    // The text of Edit6 and Edit7 is stored as typed, with no check.
    connect(c_.Edit6.edit, &QLineEdit::textChanged, this,
            [this](const QString& text) { job_.params.zd_nad = text.toStdString(); });
    connect(c_.Edit7.edit, &QLineEdit::textChanged, this,
            [this](const QString& text) { job_.params.zd_pod = text.toStdString(); });
    // valueChanged fires on setValue too, but only when the value actually changes.
    connect(c_.spe_proc, &QSpinBox::valueChanged, this, [this](int value) { spe_procChange(value); });
    connect(c_.rb_pl, &QRadioButton::clicked, this, [this] { rb_plClick(); });
    connect(c_.rb_p, &QRadioButton::clicked, this, [this] { rb_pClick(); });
    // The pictures repeat the click of the direction button that is already selected.
    for (QAbstractButton* image : c_.zig_zag_pictures)
        connect(image, &QAbstractButton::clicked, this, [this] { rb_plClick(); });
    connect(c_.Image3, &QAbstractButton::clicked, this, [this] { rb_pClick(); });
    for (QPlainTextEdit* memo : {c_.Memo1, c_.Memo2})
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] { memo_changed(memo); });
    connect(c_.Button1, &QAbstractButton::clicked, this, [this] { Button1Click(); });
    connect(c_.SpeedButton1, &QAbstractButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(c_.BitBtn2, &QAbstractButton::clicked, this, [this] { BitBtn2Click(); });
    // Cancel closes the window without saving, and done() still runs.
    connect(c_.BitBtn1, &QAbstractButton::clicked, this, &QDialog::reject);
}

bool TForm_ustaw::eventFilter(QObject* watched, QEvent* event) {
    // Leaving a field for another control, not a message box opening over it.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost because the window lost activation, as when a message box opens, or because a
        // popup opened, does not count as leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == c_.ed_znrch.edit)
                ed_znrchChange();
            else
                for (SettingsControl field : pola_liczbowe())
                    if (watched == c_.number(field).edit) EditExit(field);
        }
    }
    // The base result is returned, so the event still reaches the field.
    return QDialog::eventFilter(watched, event);
}

void TForm_ustaw::przypiszzini() {
    const JobParams& p = job_.params;
    const char sep = job_.regional.decimal_separator;
    for (SettingsControl field : pola_liczbowe())
        c_.number(field).edit->setText(QString::fromStdString(tekst_pola(p, field, sep)));
    for (SettingsControl box : pola_wyboru()) {
        c_.check(box)->setChecked(zaznaczony(p, box));
        // setChecked emits no clicked signal, so the dependent control states are applied here.
        CheckBoxClick(box);
    }
    for (const GrupaWyboru& g : grupy_wyboru()) {
        const int index = wybrany(p, g.grupa);
        // at() throws std::out_of_range if wybrany gives an index past the group's items.
        c_.radio(g.grupa).items.at(index)->setChecked(true);
        RadioGroupClick(g.grupa, index);
    }
    c_.GroupBoxToolShape.items.at(cutter_shape_item(p))->setChecked(true);
    c_.EditToolAngle->setText(QString::fromStdString(cutter_angle_text(p, sep)));
    for (const StanKontrolki& s : cutter_shape_look(p)) set_look(s);
    show_machine();
    show_rough();
    finish_->fill();
    c_.spe_proc->setValue(p.proc_rob_sr_freza);
    // Reading value() back stores the number after the spin box has clamped it to its range. This
    // also covers the case where setValue emitted nothing because the value was unchanged.
    spe_procChange(c_.spe_proc->value());
    // The cast to unsigned char keeps codes above 127 from becoming negative. l_kodzn shows the
    // character's code, so ',' shows 44.
    c_.ed_znrch.edit->setText(QString(QChar(static_cast<unsigned char>(p.znrozdzhp))));
    c_.l_kodzn->setText(QString::number(static_cast<unsigned char>(p.znrozdzhp)));
    c_.elang->setText(QString::fromStdString(p.werjez));
    c_.Edit6.edit->setText(QString::fromStdString(p.zd_nad));
    c_.Edit7.edit->setText(QString::fromStdString(p.zd_pod));
    // Auto-exclusive buttons cannot all be unchecked. Turning that off lets both show unchecked
    // when direction is neither 1 nor 2.
    for (QRadioButton* b : {c_.rb_pl, c_.rb_p}) b->setAutoExclusive(false);
    c_.rb_p->setChecked(p.direction == 1);
    c_.rb_pl->setChecked(p.direction == 2);
    for (QRadioButton* b : {c_.rb_pl, c_.rb_p}) b->setAutoExclusive(true);
}

void TForm_ustaw::show_codes() {
    // The flag stops memo_changed from writing the texts back while they are being filled.
    filling_codes_ = true;
    c_.Memo1->setPlainText(join_lines(job_.start_codes));
    c_.Memo2->setPlainText(join_lines(job_.stop_codes));
    filling_codes_ = false;
}

void TForm_ustaw::EditChange(SettingsControl field) {
    check_field(field, pole_zmienione);
}

void TForm_ustaw::EditExit(SettingsControl field) {
    check_field(field, pole_opuszczone);
}

// The rule checks the typed text against the params. Its reports reach both the status line and
// the field's label through the FieldPort.
void TForm_ustaw::check_field(SettingsControl field, FieldRule rule) {
    const NumberField& f = c_.number(field);
    FieldPort port(ui_, f.error, job_.texts);
    const bool ok =
        rule(job_.params, port, field, f.edit->text().toStdString(), job_.regional.decimal_separator);
    // A number that reads again clears the error beside its field.
    if (ok && !port.shown()) f.error->hide();
}

void TForm_ustaw::CheckBoxClick(SettingsControl box) {
    // zaznacz is given the box's new state and returns the control states that follow from it.
    for (const StanKontrolki& s : zaznacz(job_.params, box, c_.check(box)->isChecked())) set_look(s);
}

void TForm_ustaw::RadioGroupClick(SettingsControl group, int index) {
    wybierz(job_.params, group, index);
}

void TForm_ustaw::ToolShapeClick(int index) {
    for (const StanKontrolki& s : choose_cutter_shape(job_.params, index)) set_look(s);
}

void TForm_ustaw::ToolAngleChange() {
    const QString text = c_.EditToolAngle->text();
    (void)cutter_angle_entered(job_.params, ui_, text.toStdString(), job_.regional.decimal_separator);
}

void TForm_ustaw::show_machine() {
    for (const MachineField& m : c_.machine) {
        const std::string text = velkaro_key_text(job_.params, m.key, job_.regional.decimal_separator);
        m.field.edit->setText(QString::fromStdString(text));
        // setText does not emit textEdited, so filling these fields writes nothing back. Any old
        // error is hidden.
        m.field.error->hide();
    }
}

void TForm_ustaw::show_rough() {
    for (const MachineField& m : c_.rough) {
        const std::string text = velkaro_key_text(job_.params, m.key, job_.regional.decimal_separator);
        m.field.edit->setText(QString::fromStdString(text));
        m.field.error->hide();
    }
}

void TForm_ustaw::RoughFieldChange(const MachineField& m) {
    try {
        set_velkaro_key(job_.params, m.key, m.field.edit->text().toStdString(),
                        job_.regional.decimal_separator);
        m.field.error->hide();
    } catch (const Error& e) {
        // A temporary FieldPort shows the error beside the field and on the status line.
        FieldPort(ui_, m.field.error, job_.texts).kom(e.what());
    }
}

void TForm_ustaw::MachineFieldChange(const MachineField& m) {
    try {
        const std::string text = m.field.edit->text().toStdString();
        set_velkaro_key(job_.params, m.key, text, job_.regional.decimal_separator);
        m.field.error->hide();
        machine_typed_ = true;  // estimated once, when the window closes, not at every key
    } catch (const Error& e) {
        FieldPort(ui_, m.field.error, job_.texts).kom(e.what());
    }
}

void TForm_ustaw::ButtonLoadGrblClick() {
    const FileRequest request{QString::fromStdString(job_.folders.katgl), {}, "txt|*.txt|all|*", "txt"};
    const std::filesystem::path chosen = dialogs_().open_file(this, request);
    // An empty path means the dialog was cancelled.
    if (chosen.empty()) return;
    try {
        read_grbl_settings_file(chosen, job_.params.machine);
    } catch (const Error& e) {
        dialogs_().message(this, QString::fromStdString(e.what()));
        return;
    }
    show_machine();
    // machine_changed_ runs right below, so done() will not run it again unless the user types in
    // a machine field later.
    machine_typed_ = false;
    machine_changed_();
}

void TForm_ustaw::done(int result) {
    // The window closes first, then machine_changed_ runs at most once. This happens on save and
    // on cancel alike.
    QDialog::done(result);
    if (!machine_typed_) return;
    machine_typed_ = false;
    machine_changed_();
}

void TForm_ustaw::ed_znrchChange() {
    // With no code returned, l_kodzn keeps the code it showed before.
    if (auto code = ustaw_separator(job_.params, c_.ed_znrch.edit->text().toStdString()))
        c_.l_kodzn->setText(QString::number(*code));
}

void TForm_ustaw::spe_procChange(int value) {
    job_.params.proc_rob_sr_freza = value;
}

void TForm_ustaw::rb_plClick() {
    // rb_pl stands for 2 and rb_p for 1, as in przypiszzini; with neither checked, direction stays
    // unchanged.
    if (c_.rb_pl->isChecked()) job_.params.direction = 2;
    if (c_.rb_p->isChecked()) job_.params.direction = 1;
}

void TForm_ustaw::rb_pClick() {
    // Both buttons share one handler that reads the state of both.
    rb_plClick();
}

void TForm_ustaw::Button1Click() {
    const FileRequest request{
        QString::fromStdString(job_.folders.katgl) + "/lang", {}, "lng|*.lng|all|*", "lng"};
    const std::filesystem::path chosen = dialogs_().open_file(this, request);
    if (chosen.empty()) return;
    // Only the file name is stored and passed to wczytajwjez, not the folder.
    job_.params.werjez = chosen.filename().string();
    c_.elang->setText(QString::fromStdString(job_.params.werjez));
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
    // Any memo other than Memo1 writes the stop codes.
    auto& codes = memo == c_.Memo1 ? job_.start_codes : job_.stop_codes;
    codes = linie_tekstu(memo->toPlainText().toStdString());
}

void TForm_ustaw::set_look(const StanKontrolki& look) {
    // ruled covers every enumerator, so every StanKontrolki maps to a widget.
    QWidget* widget = c_.ruled(look.kontrolka);
    widget->setEnabled(look.wlaczona);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // Read-only and the grey background apply only to line edits; an empty style sheet
        // restores the default look.
        edit->setReadOnly(!look.edytowalna);
        edit->setStyleSheet(look.szara ? "QLineEdit { background: palette(window); }" : QString());
    }
    // The "greyed" property is set on every kind of control.
    widget->setProperty("greyed", look.szara);
}

}  // namespace velkaro::app

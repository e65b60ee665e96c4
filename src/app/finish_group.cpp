// The "Finishing" group: one line a key, its text as the settings file stores it.
#include "app/finish_group.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/widgets.h"
#include "core/settings/velkaro_keys.h"
#include "core/text/error.h"

namespace velkaro::app {

// The group writes straight into the caller's params, which must outlive it. The separator is
// passed to every key's text conversion in both directions.
FinishGroup::FinishGroup(QWidget* parent, JobParams& params, char separator)
    : QGroupBox("Wykańczanie", parent), params_(params), separator_(separator) {
    setObjectName("GroupBoxFinish");
    auto* grid = new QGridLayout(this);
    struct Row {
        const char* key;
        const char* name;
        const char* label;
        const char* caption;
        const char* unit;
        const char* hint;
    };
    // Two fields a line: the cutter and the pattern, the scallop and the stepover, the feed and
    // the tolerance.
    const Row rows[] = {
        {"finish_tool", "EditFinishTool", "LabelFinishTool", "Cutter", "",
         "ball:3, flat:3, v:60:6; empty: the relief's cutter"},
        {"finish_pattern", "EditFinishPattern", "LabelFinishPattern", "Pattern", "", "rows, columns or both"},
        {"finish_scallop", "EditFinishScallop", "LabelFinishScallop", "Scallop", "mm", "scallop height"},
        {"finish_stepover", "EditFinishStepover", "LabelFinishStepover", "Stepover", "mm",
         "0: from the scallop height"},
        {"finish_feed", "EditFinishFeed", "LabelFinishFeed", "Feed", "mm/min", "0: the relief's feed"},
        {"finish_tolerance", "EditFinishTolerance", "LabelFinishTolerance", "Tolerance", "mm", "0: 0.004 mm"},
    };
    int i = 0;
    for (const Row& r : rows) {
        const int line = i / 2, column = i % 2 * 3;
        auto* label = new QLabel(QString::fromUtf8(r.caption), this);
        label->setObjectName(r.label);
        grid->addWidget(label, line, column);
        auto* edit = make<QLineEdit>(this, r.name, "", r.hint);
        edit->setFixedWidth(60);
        grid->addWidget(edit, line, column + 1);
        grid->addWidget(new QLabel(r.unit, this), line, column + 2);
        // fill() walks these key/edit pairs later; the keys are string literals, so the stored
        // pointers stay valid.
        fields_.emplace_back(r.key, edit);
        // textEdited fires only on the user's typing, not on setText, so fill() neither writes the
        // settings back nor raises errors.
        connect(edit, &QLineEdit::textEdited, this, [this, key = r.key, edit] { typed(key, edit); });
        ++i;
    }
    // This rounds up to the first line below the fields: with six fields, (6 + 1) / 2 = 3.
    int at = (i + 1) / 2;
    skip_top_ = make<QCheckBox>(this, "CheckBoxFinishSkipTop", QString::fromUtf8("Omijać wierzch"),
                                "lift over what only brushes the top where that is faster");
    // The checkbox and the error label span all six columns.
    grid->addWidget(skip_top_, at++, 0, 1, 6);
    // clicked, unlike toggled, is not emitted by setChecked, so fill() does not echo into the
    // settings.
    connect(skip_top_, &QCheckBox::clicked, this, [this](bool on) { params_.finish_skip_top = on; });
    error_ = new QLabel(this);
    error_->setObjectName("LabelFinishError");
    error_->setWordWrap(true);
    error_->setStyleSheet("color: red");
    // The label stays hidden until a typed value is refused.
    error_->hide();
    grid->addWidget(error_, at, 0, 1, 6);
}

// The fields are refilled from the settings, and any message about an earlier refused value is
// hidden, since the shown texts are accepted ones.
void FinishGroup::fill() {
    for (const auto& [key, edit] : fields_)
        edit->setText(QString::fromStdString(velkaro_key_text(params_, key, separator_)));
    skip_top_->setChecked(params_.finish_skip_top);
    error_->hide();
}

// On a refusal the edit keeps the refused text while the setting keeps its old value. Only Error
// is caught here; any other exception goes on to the caller.
void FinishGroup::typed(const char* key, QLineEdit* edit) {
    try {
        set_velkaro_key(params_, key, edit->text().toStdString(), separator_);
        error_->hide();
    } catch (const Error& e) {
        error_->setText(QString::fromStdString(e.what()));
        error_->show();
    }
}

}  // namespace velkaro::app

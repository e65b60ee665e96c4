// Caption and hint setting for each kind of control the language file names.
#include "app/captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace velkaro::app {

namespace {

void set_caption(QObject* target, const QString& text) {
    if (auto* menu = qobject_cast<QMenu*>(target))
        menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(target))
        action->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(target))
        group->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(target))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(target))
        label->setText(text);
    else if (auto* widget = qobject_cast<QWidget*>(target))
        widget->setWindowTitle(text);
}

void set_hint(QObject* target, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(target))
        action->setToolTip(text);
    else if (auto* widget = qobject_cast<QWidget*>(target))
        widget->setToolTip(text);
}

}  // namespace

void apply_captions(QWidget& window, const std::map<std::string, std::string>& captions) {
    const std::string own = window.objectName().toStdString();
    const bool main_window = own == "TForm1";
    for (const auto& [key, value] : captions) {
        const QString text = QString::fromStdString(value);
        if (key == own) {
            window.setWindowTitle(text);
            continue;
        }
        // The main window's keys carry no window name; the other windows' keys start with theirs.
        std::string rest;
        if (main_window && !key.starts_with("TForm"))
            rest = key;
        else if (!main_window && key.starts_with(own + "."))
            rest = key.substr(own.size() + 1);
        else
            continue;
        const std::size_t dot = rest.find('.');
        const std::string suffix = dot == std::string::npos ? std::string() : rest.substr(dot + 1);
        QObject* target = window.findChild<QObject*>(QString::fromStdString(rest.substr(0, dot)));
        if (!target) continue;
        if (suffix.empty())
            set_caption(target, text);
        else if (suffix == "hint")
            set_hint(target, text);
    }
}

}  // namespace velkaro::app

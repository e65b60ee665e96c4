// Caption and hint setting for each kind of control the language file names.
#include "app/captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>
#include <cstdlib>

namespace velkaro::app {

namespace {

// The tab widget a page belongs to (its parent is the tab widget's stack), or nullptr.
QTabWidget* tabs_of(QWidget* page) {
    QWidget* stack = page->parentWidget();
    return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

void set_caption(QObject* target, const QString& text) {
    const QString shown = literal_caption(text);
    if (auto* menu = qobject_cast<QMenu*>(target))
        menu->setTitle(shown);
    else if (auto* action = qobject_cast<QAction*>(target))
        action->setText(shown);
    else if (auto* group = qobject_cast<QGroupBox*>(target))
        group->setTitle(shown);
    else if (auto* button = qobject_cast<QAbstractButton*>(target))
        button->setText(shown);
    else if (auto* label = qobject_cast<QLabel*>(target))
        label->setText(label->buddy() ? shown : text);  // without a buddy a label shows "&" as it is
    else if (auto* widget = qobject_cast<QWidget*>(target)) {
        if (QTabWidget* tabs = tabs_of(widget))
            tabs->setTabText(tabs->indexOf(widget), shown);
        else
            widget->setWindowTitle(text);
    }
}

// Item `index` of a radio group: its radio buttons in order.
void set_item(QObject* target, int index, const QString& text) {
    const auto* group = qobject_cast<QGroupBox*>(target);
    if (!group) return;
    const auto buttons = group->findChildren<QRadioButton*>();
    if (index >= 0 && index < buttons.size()) buttons[index]->setText(literal_caption(text));
}

void set_hint(QObject* target, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(target))
        action->setToolTip(text);
    else if (auto* widget = qobject_cast<QWidget*>(target))
        widget->setToolTip(text);
}

}  // namespace

QString literal_caption(const QString& text) {
    QString escaped = text;
    return escaped.replace('&', QStringLiteral("&&"));
}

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
        else if (suffix.starts_with("item"))
            set_item(target, std::atoi(suffix.c_str() + 4), text);
    }
}

}  // namespace velkaro::app

// The one way windows make their controls: a control under its parent, with its designer name,
// its caption and its hint.
#pragma once

#include <QString>
#include <QWidget>

namespace velkaro::app {

/// A new W under `parent` named `name`, showing `caption` (as its text or title) and `hint` as
/// its tooltip when given.
template <class W>
W* make(QWidget* parent, const char* name, const QString& caption = {}, const QString& hint = {}) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromUtf8(name));
    if (!caption.isEmpty()) {
        if constexpr (requires { w->setTitle(caption); })
            w->setTitle(caption);
        else if constexpr (requires { w->setText(caption); })
            w->setText(caption);
    }
    if (!hint.isEmpty()) w->setToolTip(hint);
    return w;
}

}  // namespace velkaro::app

// Shared pieces of the window tests: scripted dialogs, a main window in a temporary folder and the test main.
#pragma once

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/view/gl_renderer.h"

namespace velkaro::test {

/// Answers file dialogs from a queue (an empty queue cancels) and records every question.
class ScriptedDialogs : public app::Dialogs {
  public:
    std::filesystem::path open_file(QWidget*, const app::FileRequest& request) override {
        return answer(request);
    }
    std::filesystem::path save_file(QWidget*, const app::FileRequest& request) override {
        return answer(request);
    }
    void message(QWidget*, const QString& text) override { messages.push_back(text); }

    std::deque<std::filesystem::path> answers;
    std::vector<app::FileRequest> requests;
    std::vector<QString> messages;

  private:
    std::filesystem::path answer(const app::FileRequest& request) {
        requests.push_back(request);
        if (answers.empty()) return {};
        std::filesystem::path next = answers.front();
        answers.pop_front();
        return next;
    }
};

/// A main window started in its own empty program folder, with scripted dialogs.
struct WindowFixture {
    QTemporaryDir dir;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<app::TForm1> window;

    std::filesystem::path folder() const { return app::to_path(dir.path()); }

    /// Creates the window over whatever the test put into the folder.
    void start() {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        window = std::make_unique<app::TForm1>(folder(), std::move(scripted));
    }
};

/// The names of the first two named controls of `window`, as shown now, that overlap (neither
/// holding the other); empty when none do.
inline QString overlapping_controls(QWidget& window) {
    std::vector<QWidget*> shown;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->isVisible() && !w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
            shown.push_back(w);
    const auto area = [&window](QWidget* w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            QWidget *a = shown[i], *b = shown[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            if (area(a).intersects(area(b)))
                return QString("%1 overlaps %2").arg(a->objectName(), b->objectName());
        }
    return {};
}

/// Shows `window` at its smallest size and returns the name of the first named control shown
/// smaller than it needs (clipped text, a collapsed field); empty when every one fits.
inline QString clipped_at_minimum(QWidget& window) {
    window.show();
    window.resize(window.minimumSizeHint().expandedTo(window.minimumSize()));
    QTest::qWait(20);
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Qt's own inner parts (a spin box's line edit) are laid out by their control.
        if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
        const QSize need = w->minimumSizeHint();
        if (w->width() < need.width() || w->height() < need.height())
            return QString("%1 %2 x %3 < %4 x %5")
                .arg(w->objectName())
                .arg(w->width())
                .arg(w->height())
                .arg(need.width())
                .arg(need.height());
    }
    return {};
}

}  // namespace velkaro::test

/// A window test's main: the OpenGL surface format is set before the application, as the program
/// does, so the 3D window any main window creates gets the context the program gets.
#define VELKARO_WINDOW_TEST_MAIN(TestClass)      \
    int main(int argc, char** argv) {            \
        velkaro::app::use_fixed_function_gl();   \
        QApplication app(argc, argv);            \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        TestClass test;                          \
        QTEST_SET_MAIN_SOURCE_PATH               \
        return QTest::qExec(&test, argc, argv);  \
    }

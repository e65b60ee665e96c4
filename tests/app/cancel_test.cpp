// A stop stays a stop: one click on Cancel, or Esc, at any stage of "Convert to g-code 3D" on a
// large picture ends the command there. Nothing after it runs (the time, "Auto review 3D" and its
// simulation), the status says so, an earlier file of the name stays unless the new one was
// already complete, and the toolpath keeps what was made.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <random>

#include "app/view/form_3d.h"
#include "app_test_support.h"
#include "core/io/file_io.h"
#include "core/machine/machine_program.h"
#include "core/picture/bmp.h"

using velkaro::test::WindowFixture;

namespace {

// A noise picture of 1200 x 900 pixels: about a million points and a file of some 20 MB, so every
// stage of the command lasts many pumps.
velkaro::Bitmap noise_picture() {
    std::mt19937 random(4);
    std::uniform_int_distribution<int> grey(0, 255);
    velkaro::Bitmap b(1200, 900, velkaro::kWhite);
    for (int y = 0; y < 900; ++y)
        for (int x = 0; x < 1200; ++x) {
            const auto v = static_cast<std::uint32_t>(grey(random));
            b.set_pixel(x, y, velkaro::rgb(v, v, v));
        }
    return b;
}

void click_tool(velkaro::app::TForm1& w, const char* name) {
    auto* button = w.findChild<QToolButton*>(name);
    QVERIFY2(button && button->isEnabled(), name);
    button->click();
}

// A window with the picture open, "Auto review 3D" and its simulation on, an earlier file in
// place of the one the relief is written to.
struct Convert {
    WindowFixture f;
    std::filesystem::path target;

    Convert() {
        f.start();
        const auto picture = f.folder() / "import" / "noise.bmp";
        velkaro::write_bmp(noise_picture(), picture);
        f.dialogs->answers.push_back(picture);
        click_tool(*f.window, "Image11");
        velkaro::Job& job = f.window->job();
        job.params.czy_auto_pokaz_3d = true;
        job.params.sim_auto = true;
        target = f.folder() / "noise.cnc";
        std::ofstream(target, std::ios::binary) << "old";
        f.dialogs->answers.push_back(target);
    }

    // Runs the command; `at_pump` is called at every pump of the command itself (a zero timer
    // fires once per pump; the review after it shows the 3D window) with the pump's number and
    // may stop it. Returns the pumps seen.
    int run(const std::function<void(int)>& at_pump) {
        int pumps = 0;
        QTimer each_pump;
        each_pump.setInterval(0);
        QObject::connect(&each_pump, &QTimer::timeout, [&] {
            if (f.window->busy() && !f.window->form_3d().isVisible()) at_pump(++pumps);
        });
        each_pump.start();
        click_tool(*f.window, "Image13");
        each_pump.stop();
        return pumps;
    }
};

}  // namespace

class CancelTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void one_stop_at_any_stage_ends_the_command_there() {
        // The whole command first: how many pumps it lasts, and when the reading back starts
        // (its gauge counts to 1000; the picture's rows are 900).
        int whole = 0, read_back_from = 0;
        {
            Convert c;
            whole = c.run([&](int pump) {
                if (!read_back_from && c.f.window->controls().Gauge1->maximum() == 1000)
                    read_back_from = pump;
            });
            QVERIFY(c.f.window->form_3d().isVisible());
            QVERIFY(velkaro::machining_total(c.f.window->job().geometry));
            QVERIFY(c.f.window->job().geometry.carved);
        }
        QVERIFY2(whole >= 20, qPrintable(QString::number(whole)));
        QVERIFY(read_back_from > 0);
        qInfo("the whole command: %d pumps, the reading back from pump %d", whole, read_back_from);

        struct Stage {
            const char* name;
            int pump;
            bool escape;
        };
        // Pump counts vary from run to run; the stages are taken well inside their stretch.
        const Stage stages[] = {
            {"the start", 2, false},
            {"writing the relief", read_back_from / 2, true},
            {"the reading back starts", read_back_from + 1, true},
            {"reading back", (read_back_from + whole) / 2, false},
            {"near the end", read_back_from + (whole - read_back_from) * 3 / 4, false},
        };
        for (const Stage& s : stages) {
            Convert c;
            velkaro::app::TForm1& w = *c.f.window;
            QElapsedTimer since_stop;
            bool reading_back = false;
            c.run([&](int pump) {
                if (pump != s.pump) return;
                reading_back = w.controls().Gauge1->maximum() == 1000;
                since_stop.start();
                if (s.escape)
                    QApplication::postEvent(&w,
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                else
                    w.controls().ButtonCancel->click();
            });
            QVERIFY2(since_stop.isValid(), s.name);
            qInfo("%s (pump %d): stopped %lld ms after the %s", s.name, s.pump,
                  static_cast<long long>(since_stop.elapsed()), s.escape ? "Esc" : "click");
            QCOMPARE(w.controls().status->text(), QString("Cancelled"));
            QVERIFY2(c.f.dialogs->messages.empty(), s.name);
            QVERIFY2(!w.form_3d().isVisible(), s.name);
            QVERIFY2(!w.job().geometry.carved, s.name);
            QVERIFY2(!velkaro::machining_total(w.job().geometry), s.name);
            QVERIFY(!w.busy());
            const std::string file = velkaro::read_file(c.target);
            if (reading_back) {
                // The file was complete before the reading began: it stays, with the toolpath.
                QVERIFY2(file.size() > 1'000'000, s.name);
                QVERIFY(w.job().geometry.tabl_cnc.size() > 1'000'000);
            } else {
                QCOMPARE(file, std::string("old"));
            }
        }
    }
};

VELKARO_WINDOW_TEST_MAIN(CancelTest)

#include "cancel_test.moc"

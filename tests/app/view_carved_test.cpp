// The 3D window's carved layer: its deviation colours read back from real frames, the stale
// mark after a command changes the toolpath, the "Simulate" button and the simulation that
// "Auto review 3D" adds with sim_auto, the report in Polish, a cancel and the box kept in window.ini.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <memory>

#include "app/view/form_3d.h"
#include "app/view/form_fun.h"
#include "app_test_support.h"
#include "core/io/file_io.h"
#include "core/model/toolpath_ops.h"
#include "core/settings/language.h"
#include "core/sim/carved_layer.h"
#include "core/sim/simulate.h"
#include "view_pixels.h"

using velkaro::Geometry;
using velkaro::test::has_colour;
using velkaro::test::pixel_of;
using velkaro::test::WindowFixture;

namespace {

// A 2 mm ball cuts 1 mm deep along Y = 5 from X = 2 to 8; a feed at the stock's top before it
// spans the field over 0..10 mm, so the cells away from the groove stay at the target.
velkaro::MoveStream groove_moves() {
    velkaro::MoveStream s;
    s.settings.push_back({300, 0});
    const auto move = [&](double x, double y, double z, velkaro::MotionMode mode, std::uint32_t line) {
        velkaro::MachineMove m;
        m.x_mm = x;
        m.y_mm = y;
        m.z_mm = z;
        m.rapid = mode == velkaro::MotionMode::rapid;
        m.line = line;
        s.moves.push_back(m);
    };
    move(10, 0, 0, velkaro::MotionMode::feed, 1);
    move(10, 10, 0, velkaro::MotionMode::feed, 2);
    move(2, 5, 0, velkaro::MotionMode::rapid, 3);
    move(2, 5, -1, velkaro::MotionMode::feed, 4);
    move(8, 5, -1, velkaro::MotionMode::feed, 5);
    return s;
}

// The relief surface: flat at Z 0 over 0..10 mm in pixels of 0.5 mm.
velkaro::ReliefTarget flat_target() {
    return velkaro::ReliefTarget(21, 21, 0.5, std::vector<float>(21 * 21, 0.0f));
}

struct View {
    WindowFixture f;
    velkaro::app::TForm_3d* form = nullptr;

    View() {
        f.start();
        form = &f.window->form_3d();
        // 10 mm span half the view's unit, the model's origin at (0.1, 0.1).
        g().skalag = 0.05;
        g().przesun = {0.1f, 0.1f, 0};
    }
    Geometry& g() { return f.window->job().geometry; }
    const auto& c() const { return form->controls(); }
    void show() {
        f.window->show_3d();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // Fog off, so the colours come out as they are.
        c().cbv->click();
        c().cbv->click();
    }
    QImage frame() {
        form->sync_from_job();
        return c().Panel1->grabFramebuffer();
    }
    // A square at 1 mm deep: with the job's 3 mm ball and no picture, a plain surface.
    void square_toolpath() {
        g().tabl_cnc = {{{0, 0, 5}, 1, 0},
                        {{0, 0, -1}, 2, 100},
                        {{10, 0, -1}, 2, 100},
                        {{10, 10, -1}, 2, 100},
                        {{0, 10, -1}, 2, 100}};
        velkaro::minmax_tcnc(g());
        velkaro::ustaw_trackbar3d(g());
    }
    // The view's pixel of model point (x, y) in mm.
    QPoint at(const QImage& image, double x, double y) const {
        return pixel_of(image, 0.1 + x * 0.05, 0.1 + y * 0.05);
    }
};

}  // namespace

class ViewCarvedTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void gouge_shows_red_exact_green_and_a_changed_toolpath_grey() {
        View v;
        velkaro::NullUiPort quiet;
        velkaro::Simulation sim =
            velkaro::simulate(groove_moves(), velkaro::parse_tool("ball:2"), 0.1, 0.0f, quiet, 1);
        v.g().carved = std::make_shared<const velkaro::CarvedLayer>(
            velkaro::carved_layer(std::move(sim), flat_target(), v.g()));
        ++v.g().rev.carved;
        v.c().CheckBoxCarved->setChecked(true);
        v.show();
        QImage image = v.frame();
        QVERIFY(has_colour(image, v.at(image, 5, 5), 255, 0, 0, 12));     // the groove's bottom
        QVERIFY(has_colour(image, v.at(image, 5, 8.5), 51, 204, 51, 6));  // untouched stock
        QVERIFY(has_colour(image, v.at(image, 9.5, 2), 51, 204, 51, 6));
        QVERIFY(v.c().LabelLegend->isVisible());
        QVERIFY(v.c().LabelSim->text().startsWith("cells 121 x 121 at 0.1 mm"));
        QVERIFY(v.c().LabelSim->text().contains("gouge max 1.000 mm"));
        // Without the box the layer is gone.
        v.c().CheckBoxCarved->setChecked(false);
        image = v.frame();
        QVERIFY(!has_colour(image, v.at(image, 5, 8.5), 51, 204, 51, 20));
        QVERIFY(!v.c().LabelLegend->isVisible());
        // A transform of the toolpath leaves the layer shown, grey and marked stale.
        v.c().CheckBoxCarved->setChecked(true);
        v.f.window->run_command([&] {
            v.form->note_transform();
            ++v.g().rev.tabl_cnc;
        });
        image = v.frame();
        QVERIFY(has_colour(image, v.at(image, 5, 5), 115, 115, 115, 6));
        QVERIFY(has_colour(image, v.at(image, 5, 8.5), 115, 115, 115, 6));
        QVERIFY(v.c().LabelSim->text().startsWith(QString::fromUtf8("stale \u2014 simulate again")));
        QVERIFY(!v.c().LabelLegend->isVisible());
        QCOMPARE(v.form->renderer().carved_builds(), 1L);
    }

    void simulate_button_simulates_the_toolpath_once_per_run() {
        View v;
        v.square_toolpath();
        v.show();
        v.c().ButtonSimulate->click();
        QVERIFY(v.g().carved);
        QVERIFY(!v.g().carved->stale(v.g()));
        QVERIFY(v.c().CheckBoxCarved->isChecked());
        QVERIFY(!v.c().ButtonSimCancel->isVisible());
        // Cells of 0.1 mm over 0..10 mm widened by the radius 1.5 mm.
        QCOMPARE(v.g().carved->sim.field.width(), 131);
        QVERIFY(v.c().LabelSim->text().startsWith("cells 131 x 131 at 0.1 mm"));
        QVERIFY(v.c().LabelSim->text().contains("tool_shape=none: simulated as a ball"));
        QVERIFY(!v.c().LabelLegend->isVisible());  // no target, no colours
        QVERIFY(std::abs(v.g().carved->sim.field.at(65, 15) - -1.0f) < 0.001f);
        v.frame();
        v.frame();
        QCOMPARE(v.form->renderer().carved_builds(), 1L);
        // A transform of the toolpath marks the simulation stale.
        v.f.window->form_fun().controls().BitBtn3->click();  // invert Y
        QVERIFY(v.g().carved->stale(v.g()));
        QVERIFY(v.c().LabelSim->text().startsWith(QString::fromUtf8("stale \u2014 simulate again")));
        v.c().ButtonSimulate->click();
        QVERIFY(!v.g().carved->stale(v.g()));
        v.frame();
        QCOMPARE(v.form->renderer().carved_builds(), 2L);
        // The report in the Polish language file's words, stale mark included.
        velkaro::Job& job = v.f.window->job();
        job.texts = velkaro::teksty_jezyka(velkaro::read_file(VELKARO_LANG_DIR "/pl.lng"), job.versja);
        v.f.window->run_command([&] {
            v.form->note_transform();
            ++v.g().rev.tabl_cnc;
        });
        QVERIFY(v.c().LabelSim->text().startsWith(
            QString::fromUtf8("nieaktualne \u2014 symuluj ponownie \u00b7 komórki 131 x 131 po 0.1 mm")));
    }

    void cancel_keeps_the_earlier_simulation() {
        View v;
        v.square_toolpath();
        v.show();
        v.c().ButtonSimulate->click();
        const std::shared_ptr<const velkaro::CarvedLayer> first = v.g().carved;
        QVERIFY(first);
        v.f.window->run_command([&] {
            v.form->note_transform();
            ++v.g().rev.tabl_cnc;
        });
        // The simulation's first pump, the pumps' interval after the last, runs the click on its
        // own cancel button.
        QTest::qWait(30);
        bool shown = false;
        QTimer::singleShot(0, v.form, [&] {
            shown = v.c().ButtonSimCancel->isVisible();
            v.c().ButtonSimCancel->click();
        });
        v.c().ButtonSimulate->click();
        QVERIFY(shown);
        QVERIFY(!v.c().ButtonSimCancel->isVisible());
        QCOMPARE(v.g().carved, first);
        QVERIFY(v.c().LabelSim->text().startsWith(QString::fromUtf8("stale \u2014 simulate again")));
        QCOMPARE(v.f.window->controls().status->text(), QString("Cancelled"));
    }

    void layers_of_an_earlier_job_are_unticked_with_the_reason() {
        View v;
        v.square_toolpath();
        v.show();
        v.c().ButtonSimulate->click();
        QVERIFY(v.c().CheckBoxCarved->isChecked());
        // Points read from a file: shown with the toolpath they came with.
        const auto folder = v.f.folder();
        std::ofstream(folder / "p.xyz", std::ios::binary) << "1 2 3\r\n4 5 6\r\n";
        v.f.dialogs->answers.push_back(folder / "p.xyz");
        v.f.window->findChild<QAction*>("ImportXYZ1")->trigger();
        QVERIFY(v.c().CheckBoxImports->isChecked());
        QVERIFY2(v.c().CheckBoxCarved->isChecked(), "the toolpath is the same");
        // Another program: the surface carved by the old one and the old points are unticked.
        std::ofstream(folder / "other.nc", std::ios::binary) << "G0 X0 Y0 Z2\nG1 Z-1 F100\nX20\n";
        v.f.dialogs->answers.push_back(folder / "other.nc");
        v.f.window->findChild<QAction*>("Importcnc1")->trigger();
        QVERIFY(!v.c().CheckBoxCarved->isChecked());
        QVERIFY(!v.c().CheckBoxImports->isChecked());
        const QString report = v.c().LabelSim->text();
        QVERIFY2(report.contains("carved surface of an earlier toolpath hidden"), qPrintable(report));
        QVERIFY2(report.contains("mesh and points of an earlier file hidden"), qPrintable(report));
        // Ticked again by hand, the layer shows and the note goes.
        v.c().CheckBoxCarved->setChecked(true);
        QVERIFY(!v.c().LabelSim->text().contains("hidden"));
    }

    void carved_box_is_kept_in_window_ini() {
        WindowFixture f;
        f.start();
        QVERIFY(!f.window->form_3d().controls().CheckBoxCarved->isChecked());
        f.window->form_3d().controls().CheckBoxCarved->setChecked(true);
        f.window->close();
        f.start();
        QVERIFY(f.window->form_3d().controls().CheckBoxCarved->isChecked());
    }

    void auto_review_simulates_when_sim_auto_is_on() {
        for (const bool sim_auto : {false, true}) {
            View v;
            v.f.window->job().params.czy_auto_pokaz_3d = true;
            v.f.window->job().params.sim_auto = sim_auto;
            v.f.window->run_command([&] {
                v.g().tabl_cnc = {{{0, 0, 0}, 1, 0}, {{5, 0, -1}, 2, 100}};
                ++v.g().rev.tabl_cnc;
                v.f.window->review_after_command(true, false);
            });
            QVERIFY(v.form->isVisible());
            QCOMPARE(static_cast<bool>(v.g().carved), sim_auto);
        }
    }
};

VELKARO_WINDOW_TEST_MAIN(ViewCarvedTest)

#include "view_carved_test.moc"

// The 3D window: real frames read back (axes, toolpath colours and gap, position, picture grey,
// fog), slider keys, camera buttons, playback, the range export and the functions window.
#include <GL/gl.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "app/program_exit.h"
#include "app/view/form_3d.h"
#include "app/view/form_fun.h"
#include "app/view/gl_start.h"
#include "app_test_support.h"
#include "core/machine/machine_program.h"
#include "core/model/toolpath_ops.h"
#include "core/preview/scene.h"
#include "view_pixels.h"

using velkaro::Geometry;
using velkaro::pkt_cnc;
using velkaro::app::TForm_3d;
using velkaro::test::has_colour;
using velkaro::test::pixel_of;
using velkaro::test::WindowFixture;

namespace {

// The box around every pixel of colour (r, g, b), give or take 3.
QRect colour_box(const QImage& image, int r, int g, int b) {
    // Grows by the union of one-pixel rects; if no pixel matches, the result stays an empty QRect,
    // which callers test with isEmpty.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - r) <= 3 && std::abs(c.green() - g) <= 3 && std::abs(c.blue() - b) <= 3)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// A closed square feed path of `side` millimetres from the origin.
velkaro::Ttabl_cnc square(float side) {
    // The first point has typ 1 and every later point typ 2, so with depth colours off all four
    // sides draw in the feed colour 230,128,128 that colour_box looks for.
    return {{{0, 0, 0}, 1, 0},
            {{side, 0, 0}, 2, 0},
            {{side, side, 0}, 2, 0},
            {{0, side, 0}, 2, 0},
            {{0, 0, 0}, 2, 0}};
}

// Checks that the 3x3 block around `at` is pure black, ignoring alpha through the 0xFFFFFF mask;
// `at` must lie at least one pixel inside the image.
bool is_black_around(const QImage& image, QPoint at) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((image.pixel(at.x() + dx, at.y() + dy) & 0xFFFFFF) != 0) return false;
    return true;
}

// Bundles a started main window with its 3D form; `form` points into the window that the fixture
// owns, so a View must not outlive its fixture.
struct View {
    WindowFixture f;
    TForm_3d* form = nullptr;

    View() {
        f.start();
        form = &f.window->form_3d();
    }
    Geometry& g() { return f.window->job().geometry; }
    void show() {
        // Waits for the form to be exposed, so its GL panel has a framebuffer before any frame is
        // grabbed.
        f.window->show_3d();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    QImage frame() {
        // The tests change the geometry and slider state directly between frames, so each frame
        // first syncs the form from the job and then grabs the panel's framebuffer.
        form->sync_from_job();
        return form->controls().Panel1->grabFramebuffer();
    }
    void fog_off() {
        // Two clicks on cbv end with fog off; the picture test checks this: the point's grey goes
        // from the fogged 153 to the full 252.
        form->controls().cbv->click();
        form->controls().cbv->click();
    }
    // Depth colouring of feed moves is on by default; turning it off makes every feed the plain
    // red 230,128,128.
    void z_colours(bool on) { form->controls().CheckBoxZColour->setChecked(on); }
};

}  // namespace

class View3dTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void opens_with_caption_controls_and_empty_slider() {
        View v;
        QCOMPARE(v.form->windowTitle(), QString("3D OpenGL"));
        QVERIFY(v.form->minimumWidth() >= 640 && v.form->minimumHeight() >= 480);
        const auto& c = v.form->controls();
        QCOMPARE(c.TrackBar1->maximum(), 0);
        QCOMPARE(c.SpeedButton7->text(), QString("Play cnc"));
        QCOMPARE(c.SpeedButton9->toolTip(), QString("Export selected to file"));
        QCOMPARE(c.SpinPlayStep->value(), 1);
        // Each named control must exist as a child widget; QVERIFY2 reports the name that is
        // missing.
        for (const char* name :
             {"Panel1",       "CheckBox2",    "CheckBox5",    "CheckBox3",    "CheckBox4",    "cbv",
              "CheckBox1",    "Gauge1",       "SpeedButton1", "SpeedButton4", "SpeedButton7", "TrackBar1",
              "SpeedButton2", "SpeedButton3", "Edit1",        "SpeedButton6", "SpeedButton9", "SpeedButton5",
              "Edit2",        "BitBtn1",      "SpinPlayStep"})
            QVERIFY2(v.form->findChild<QWidget*>(name), name);
        QVERIFY(!v.form->isVisible());
        QVERIFY(c.CheckBoxZColour->isChecked());  // on by default
    }

    void controls_stay_usable_at_the_smallest_size() {
        View v;
        v.show();
        // Shrinks to the minimum size and waits briefly so the layout settles before the widths
        // are read.
        v.form->resize(v.form->minimumSize());
        QTest::qWait(50);
        for (QWidget* w : v.form->findChildren<QWidget*>()) {
            // Only visible, named widgets other than line edits must keep the width their size
            // hint asks for.
            if (!w->isVisible() || qobject_cast<QLineEdit*>(w) || w->objectName().isEmpty()) continue;
            QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(w->objectName()));
        }
        QVERIFY(v.form->controls().TrackBar1->width() >= 150);
        QVERIFY(v.form->controls().Panel1->height() >= 200);
    }

    void axes_in_their_colours() {
        View v;
        // pmax sets the axis lengths: at skalag 0.008, X ends at 0.8 and Y at 0.4, so the sample
        // at 0.36 on X and the one at 0.18 on Y lie on the axes, while 0.36,0.25 lies off both and
        // must stay black.
        v.g().pmax = {100, 50, 10};
        v.g().skalag = 0.008;  // X reaches 0.8, Y 0.4
        v.show();
        const QImage image = v.frame();
        QVERIFY(has_colour(image, pixel_of(image, 0.36, 0), 128, 26, 26));
        QVERIFY(has_colour(image, pixel_of(image, 0, 0.18), 26, 128, 26));
        QVERIFY(is_black_around(image, pixel_of(image, 0.36, 0.25)));
    }

    void toolpath_in_typ_colours_with_gap_and_position() {
        View v;
        // At skalag 0.004, 100 mm becomes 0.4, and przesun adds 0.1, so the points map to 0.1,0.1
        // / 0.5,0.1 / 0.5,0.5 / 0.1,0.5 / 0.1,0.3, and each sample below sits at the middle of one
        // segment.
        v.g().skalag = 0.004;
        v.g().przesun = {0.1f, 0.1f, 0};
        v.g().tabl_cnc = {{{0, 0, 0}, 1, 0},
                          {{100, 0, 0}, 1, 0},
                          {{100, 100, 0}, 3, 0},
                          {{0, 100, 0}, 2, 0},
                          {{0, 50, 0}, 0, 0}};
        velkaro::ustaw_trackbar3d(v.g());
        v.g().trackbar.position = 0;
        v.show();
        v.fog_off();
        v.z_colours(false);
        QImage image = v.frame();
        // Each segment takes its colour from the typ of its end point: typ 1 is blue, typ 3 is not
        // drawn, typ 2 is red, and typ 0 stays red.
        QVERIFY(has_colour(image, pixel_of(image, 0.3, 0.1), 102, 102, 204));  // into a rapid
        QVERIFY(is_black_around(image, pixel_of(image, 0.5, 0.3)));            // the jump is not drawn
        QVERIFY(has_colour(image, pixel_of(image, 0.3, 0.5), 230, 128, 128));  // into a feed
        QVERIFY(has_colour(image, pixel_of(image, 0.1, 0.4), 230, 128, 128));  // typ 0 keeps red
        QVERIFY(has_colour(image, pixel_of(image, 0.1, 0.1), 252, 252, 252));  // position point

        // Selected from point 4 on, the typ-0 segment takes the colour left by the axes' letters.
        v.g().trackbar.sel_start = 4;
        image = v.frame();
        QVERIFY(has_colour(image, pixel_of(image, 0.1, 0.4), 128, 128, 128));
        // The first segment lies before the selection and is no longer drawn.
        QVERIFY(is_black_around(image, pixel_of(image, 0.3, 0.1)));

        // The position on the jump point: the light-green segment into it is drawn.
        v.g().trackbar.position = 2;
        image = v.frame();
        // At position 2 the position point moves to 0.5,0.5.
        QVERIFY(has_colour(image, pixel_of(image, 0.5, 0.3), 153, 230, 153));
        QVERIFY(has_colour(image, pixel_of(image, 0.5, 0.5), 252, 252, 252));
    }

    void cached_frame_matches_point_by_point_drawing() {
        View v;
        v.g().skalag = 0.004;
        v.g().przesun = {0.1f, 0.1f, 0};
        // Spreads 200 points over X 0..144 and Y 0..156 mm with typ cycling 0..4, so every kind of
        // segment appears, and the selection starting at 13 leaves part of the path outside it.
        for (int i = 0; i < 200; ++i)
            v.g().tabl_cnc.push_back(
                {{static_cast<float>(i % 37) * 4, static_cast<float>(i * 7 % 53) * 3, 0}, uint8_t(i % 5), 0});
        velkaro::ustaw_trackbar3d(v.g());
        v.g().trackbar.sel_start = 13;
        v.show();
        v.fog_off();
        auto* panel = v.form->controls().Panel1;
        // The panel's context must be current for the direct draws and for glReadPixels; fog is
        // turned off on the renderer itself, so both draws see the same state.
        panel->makeCurrent();
        v.form->renderer().set_fog(false);
        velkaro::app::FrameSettings s;
        s.cnc = true;
        s.width = panel->width();
        s.height = panel->height();
        unsigned errors = 0;
        // Each draw uses a fresh default camera and the panel's size; errors ORs together any
        // error codes from both draws, so one nonzero result fails the check.
        const auto draw = [&](bool immediate) {
            velkaro::Camera camera;
            s.immediate = immediate;
            errors |= v.form->renderer().draw(v.f.window->job(), camera, s);
            // The buffer holds 4 bytes per pixel to match the GL_RGBA / GL_UNSIGNED_BYTE readback.
            QByteArray pixels(s.width * s.height * 4, 0);
            glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            return pixels;
        };
        const QByteArray cached = draw(false);
        const QByteArray immediate = draw(true);
        panel->doneCurrent();
        QCOMPARE(errors, 0u);
        QVERIFY(cached.count('\0') < cached.size());  // something was drawn
        // The cached and point-by-point paths must give byte-identical frames.
        QVERIFY(cached == immediate);
    }

    void picture_white_is_255_of_256_and_fog_follows_v() {
        View v;
        auto& px = v.f.window->job().relief.tabl_punktow;
        px.resize(1, 1);
        px.at(0, 0).jasnosc = 255;
        v.g().przesun = {0.2f, 0.2f, 0};
        v.g().tabl_cnc = {{{0, 0, -100}, 2, 0}};
        v.g().skalag = 0.005;  // the toolpath's point lies 0.5 in front of the eye
        velkaro::ustaw_trackbar3d(v.g());
        v.show();
        // CheckBox5 is set before the first frame, so that the single picture pixel is drawn.
        v.form->controls().CheckBox5->setChecked(true);
        QImage image = v.frame();
        const QPoint position = pixel_of(image, 0.2, 0.2);
        // Fog is on after showing: the point at distance 0.5 keeps exp(-0.5) of its light.
        QVERIFY(has_colour(image, position, 153, 153, 153, 4));
        v.fog_off();
        image = v.frame();
        // With fog off, the position point shows its full grey of 252; fogged, it gave exp(-0.5) x
        // 252, about 153.
        QVERIFY(has_colour(image, position, 252, 252, 252));
        // With the toolpath cleared, only the picture pixel is left at this spot: white 255 scaled
        // by 255/256 gives 254, required exactly with tolerance 0.
        v.g().tabl_cnc.clear();
        velkaro::ustaw_trackbar3d(v.g());
        image = v.frame();
        QVERIFY(has_colour(image, position, 254, 254, 254, 0));
    }

    void lit_mesh_takes_diffuse_light_on_the_side_facing_it() {
        View v;
        v.g().skalag = 0.005;
        v.g().przesun = {0.2f, 0.2f, 0};
        // A triangle half a unit in front of the eye; light 0 sits a unit in front of it.
        velkaro::vertstlv t;
        t.v1 = {0, 0, -100};
        t.v2 = {100, 0, -100};
        t.v3 = {0, 100, -100};
        v.show();
        v.fog_off();
        // CheckBox2 turns the lighting on; unchecking it below brings back the mesh's own colour.
        v.form->controls().CheckBox2->setChecked(true);
        const auto colour_with_normal = [&](float nz) {
            t.vn = {0, 0, nz};
            v.g().tabltrk = {t};
            // Bumping the mesh revision marks the mesh as changed, so the new normal is taken up
            // in the next frame.
            ++v.g().rev.tabltrk;
            const QImage image = v.frame();
            return image.pixelColor(pixel_of(image, 0.35, 0.35));
        };
        // Facing away from the light only the ambient terms (0.5 + 0.5) light the 0.5 red; the
        // 0.9 blue times the ambient 3 + 3 saturates from either side.
        const QColor away = colour_with_normal(1);
        QVERIFY2(std::abs(away.red() - 128) <= 3, qPrintable(QString::number(away.red())));
        QCOMPARE(away.blue(), 255);
        // Facing it the diffuse term adds 0.7 x cos(angle) of the colour: about 170 here.
        const QColor facing = colour_with_normal(-1);
        QVERIFY2(facing.red() > 155 && facing.red() < 185, qPrintable(QString::number(facing.red())));
        QCOMPARE(facing.blue(), 255);
        // Without the light the mesh shows its own colour.
        v.form->controls().CheckBox2->setChecked(false);
        const QImage unlit = v.frame();
        QVERIFY(has_colour(unlit, pixel_of(unlit, 0.35, 0.35), 128, 128, 230));
    }

    void opengl_error_shows_its_text_in_the_caption_and_stops_swing() {
        View v;
        v.show();
        // The caption must show the renderer's text for GL_INVALID_ENUM, which is checked here.
        QCOMPARE(velkaro::app::GlRenderer::error_text(GL_INVALID_ENUM), std::string("invalid enumerant"));
        auto* panel = v.form->controls().Panel1;
        panel->makeCurrent();
        glEnable(0xFFFF);  // leaves GL_INVALID_ENUM for the next frame's check
        panel->doneCurrent();
        // Swing is turned on, so the test can check that the error pauses it.
        v.form->controls().CheckBox1->setChecked(true);
        v.frame();
        QCOMPARE(v.form->windowTitle(), QString("invalid enumerant"));
        // Swing stays paused: further frames leave the camera's angles alone.
        const velkaro::p3d kat = v.form->camera().kat;
        v.frame();
        QVERIFY(v.form->camera().kat == kat);
    }

    void opengl_start_reports_each_failing_step() {
        using velkaro::app::GlStartFacts;
        const QString format_found =
            "Es konnte kein passendes PixelFormat gefunden werden. Nie mogłem "
            "znaleźć odpowiedniego formatu pikseli";
        const QString format_set =
            "PixelFormat konnte nicht gesetzt werden. Nie można ustawić formatu pikseli ";
        const QString created =
            "Rendering Context kann nicht erstellt werden. Kontekst nie może być stworzony";
        const QString current =
            "Rendering Context kann nicht aktiviert werden. Kontekst nie może być aktywowany";
        // The facts are, in order, format found, format set, context created, context current. A
        // failing format step only warns, and a failing context step is fatal; when creation
        // fails, only its message is given, so {true,true,false,false} yields the created message
        // alone.
        const struct {
            GlStartFacts facts;
            QStringList messages;
            bool fatal;
        } cases[] = {
            {{true, true, true, true}, {}, false},
            {{false, true, true, true}, {format_found}, false},
            {{true, false, true, true}, {format_set}, false},
            {{false, false, true, true}, {format_found, format_set}, false},
            {{true, true, false, false}, {created}, true},
            {{true, true, true, false}, {current}, true},
            {{false, true, true, false}, {format_found, current}, true},
        };
        for (const auto& c : cases) {
            const velkaro::app::GlStartReport r = velkaro::app::gl_start_report(c.facts);
            QStringList got;
            for (const std::string& m : r.messages) got << QString::fromStdString(m);
            QCOMPARE(got, c.messages);
            QCOMPARE(r.fatal, c.fatal);
        }

        // Builds a surface format with the given renderable type and profile and judges it by
        // colour and depth bits: 24/24 and 16/16 pass, while 15 colour bits, depth 0 or depth 15
        // fail "found", and OpenGL ES or a core profile fail "set".
        const auto format = [](int colour_bits, int depth, QSurfaceFormat::RenderableType type,
                               QSurfaceFormat::OpenGLContextProfile profile) {
            QSurfaceFormat f;
            f.setRenderableType(type);
            f.setProfile(profile);
            return velkaro::app::gl_format_facts(colour_bits, depth, f);
        };
        constexpr auto gl = QSurfaceFormat::OpenGL;
        constexpr auto compat = QSurfaceFormat::CompatibilityProfile;
        const struct {
            GlStartFacts facts;
            bool found, set;
        } formats[] = {
            {format(24, 24, gl, compat), true, true},
            {format(16, 16, gl, QSurfaceFormat::NoProfile), true, true},
            {format(15, 24, gl, compat), false, true},
            {format(24, 0, gl, compat), false, true},
            {format(24, 15, gl, compat), false, true},
            {format(24, 24, QSurfaceFormat::OpenGLES, compat), true, false},
            {format(24, 24, gl, QSurfaceFormat::CoreProfile), true, false},
        };
        for (const auto& f : formats) {
            QCOMPARE(f.facts.format_found, f.found);
            QCOMPARE(f.facts.format_set, f.set);
        }

        // This machine's context passes every step: showing the window reports nothing.
        View v;
        v.show();
        v.frame();
        QTest::qWait(50);
        QVERIFY(v.f.dialogs->messages.empty());
        auto* panel = v.form->controls().Panel1;
        panel->makeCurrent();
        // The format facts of the context that actually draws are read while the panel is current.
        const GlStartFacts drawn = velkaro::app::current_gl_format_facts();
        panel->doneCurrent();
        QVERIFY(drawn.format_found && drawn.format_set);
        // probe_gl_start runs all four start steps on its own and must pass each one here.
        const GlStartFacts probe = velkaro::app::probe_gl_start();
        QVERIFY(probe.format_found && probe.format_set && probe.created && probe.current);
    }

    void a_failed_context_ends_the_program_with_100_and_a_format_warning_does_not() {
        using velkaro::app::GlStartFacts;
        const struct {
            GlStartFacts facts;
            std::vector<int> ends;
        } cases[] = {
            {{true, true, false, false}, {100}},
            {{true, true, true, false}, {100}},
            {{false, true, true, true}, {}},
        };
        for (const auto& c : cases) {
            View v;
            std::vector<int> ends;
            // Exit is replaced by a callback that records the codes, so a fatal case ends with 100
            // in the list instead of ending the test program.
            velkaro::app::end_on_gl_failure(*v.form, [&ends](int code) { ends.push_back(code); });
            v.form->report_gl_start(c.facts);
            QCOMPARE(ends, c.ends);
            QCOMPARE(v.f.dialogs->messages.size(), std::size_t(1));  // the step's message first
        }
    }

    void the_wheel_thins_the_frame_while_it_turns_and_the_full_one_follows() {
        View v;
        // A zig-zag between Y 0 and Y 100 with more points than a thinned frame draws: every
        // second point alone lies on Y 0, so the thinned frame draws hardly any of the area.
        const std::size_t n = 2 * velkaro::app::GlRenderer::kReducedPoints;
        // x runs from 0 to 100(n-1)/n mm in n steps, while y alternates between 0 and 100.
        v.g().tabl_cnc.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            v.g().tabl_cnc[i] = {
                {100.0f * static_cast<float>(i) / static_cast<float>(n), i % 2 ? 100.0f : 0.0f, 0},
                velkaro::kTypFeed,
                0};
        velkaro::minmax_tcnc(v.g());
        velkaro::ustaw_trackbar3d(v.g());
        v.show();
        v.fog_off();
        // Bounds come from minmax_tcnc; Fit then frames the zig-zag so that it fills much of the
        // panel.
        v.form->controls().SpeedButtonFit->click();
        // Counts the non-black pixels of a fresh frame, ignoring alpha.
        const auto lit = [&v] {
            const QImage image = v.frame();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) != 0;
            return count;
        };
        const int full = lit();
        const auto turn = [&v] {
            // One wheel notch of -120 at 50,50, sent straight to the form.
            QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), {}, QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(v.form, &wheel);
        };
        // A turn asks for a frame now and for the full one once the wheel rests.
        turn();
        // A turn must yield at least two frames: the thinned one and the full one that follows
        // once the wheel rests.
        const long turned = v.form->frames_drawn();
        QTRY_VERIFY(v.form->frames_drawn() >= turned + 2);
        // Right after another turn the frame is still thinned, and it must light under a quarter
        // of the full count.
        turn();
        const int thinned = lit();
        QVERIFY2(thinned < full / 4, qPrintable(QString("%1 of %2").arg(thinned).arg(full)));
        // Waiting 400 ms lets the rest pass, so the full frame returns with more than half of the
        // lit pixels.
        QTest::qWait(400);
        QVERIFY(lit() > full / 2);
    }

    void slider_keys_and_buttons_set_the_range() {
        View v;
        v.g().tabl_cnc.resize(10);
        // Ten points give slider positions 0..9.
        velkaro::ustaw_trackbar3d(v.g());
        v.show();
        const auto& c = v.form->controls();
        c.TrackBar1->setFocus();
        c.TrackBar1->setValue(3);
        QCOMPARE(c.Edit2->text(), QString("3"));
        // 'z' marks the start at the current position and 'x' marks the end; Edit1 shows them as
        // S<start>_E<end>.
        QTest::keyClick(c.TrackBar1, 'z');
        c.TrackBar1->setValue(7);
        QTest::keyClick(c.TrackBar1, 'x');
        QCOMPARE(c.Edit1->text(), QString("S3_E7"));
        c.TrackBar1->setValue(1);
        QTest::keyClick(c.TrackBar1, ' ');
        QCOMPARE(v.g().trackbar.sel_end, 3);
        // 'a' selects the whole range, 0..9.
        QTest::keyClick(c.TrackBar1, 'a');
        QCOMPARE(v.g().trackbar.sel_start, 0);
        QCOMPARE(v.g().trackbar.sel_end, 9);
        // With the slider at 1 after 'a', SpeedButton2 gives S1_E9.
        c.SpeedButton2->click();
        QCOMPARE(c.Edit1->text(), QString("S1_E9"));
    }

    void camera_buttons_and_wheel_show_the_status() {
        View v;
        v.show();
        const auto& c = v.form->controls();
        c.CheckBox1->setChecked(true);
        // SpeedButton4 sets the angles to 45,45 and turns swing off.
        c.SpeedButton4->click();
        QCOMPARE(c.Edit2->text(), QString("Angle=45,45"));
        QVERIFY(!c.CheckBox1->isChecked());
        // SpeedButton1 resets the camera; Edit1 then shows eye, target and scale, and Edit2 shows
        // angles 0,0.
        c.SpeedButton1->click();
        QCOMPARE(c.Edit1->text(), QString("Eye x0.5 y0.5 z0 Targ. x0.5 y0.5 z-2 Scale 0.002"));
        QCOMPARE(c.Edit2->text(), QString("Angle=0,0"));
    }

    void play_draws_each_point_and_selects_all() {
        for (int n : {1, 10}) {
            View v;
            v.g().tabl_cnc.resize(static_cast<std::size_t>(n));
            velkaro::ustaw_trackbar3d(v.g());
            v.show();
            // sel_end is set to 0 so that the check at the end proves playback selected the whole
            // range again.
            v.g().trackbar.sel_end = 0;
            const long before = v.form->frames_drawn();
            v.form->SpeedButton7Click();
            QVERIFY(v.form->playing());
            // QTRY_VERIFY keeps the event loop turning until playback ends; it must draw at least
            // one frame per point.
            QTRY_VERIFY(!v.form->playing());
            QVERIFY(v.form->frames_drawn() - before >= n);
            QCOMPARE(v.g().trackbar.sel_start, 0);
            QCOMPARE(v.g().trackbar.sel_end, n - 1);
        }
    }

    void play_steps_and_stops() {
        View v;
        v.g().tabl_cnc.resize(100000);
        velkaro::ustaw_trackbar3d(v.g());
        v.show();
        const auto& c = v.form->controls();
        // Step 1 over 100000 points cannot finish in 100 ms, so the second click stops it part
        // way; fewer than 1000 frames prove that it stopped, and sel_end is still 99999.
        c.SpinPlayStep->setValue(1);
        const long before = v.form->frames_drawn();
        c.SpeedButton7->click();
        QTest::qWait(100);
        c.SpeedButton7->click();  // a second click stops it
        QVERIFY(!v.form->playing());
        QVERIFY(v.form->frames_drawn() - before < 1000);
        QCOMPARE(v.g().trackbar.sel_end, 99999);

        // Step 25000 over 100000 points needs four steps, so at least 4 frames are drawn before it
        // ends by itself.
        c.SpinPlayStep->setValue(25000);
        const long again = v.form->frames_drawn();
        c.SpeedButton7->click();
        QTRY_VERIFY(!v.form->playing());
        QVERIFY(v.form->frames_drawn() - again >= 4);
        QCOMPARE(v.g().trackbar.sel_end, 99999);

        // A command holds the playback; the main window refuses a command while one runs.
        c.SpinPlayStep->setValue(1);
        c.SpeedButton7->click();
        // While the command runs, sel_end must not move for 50 ms, and a nested run_command must
        // return false; after the command, playback is still on.
        v.f.window->run_command([&] {
            const int end = v.g().trackbar.sel_end;
            QTest::qWait(50);
            QCOMPARE(v.g().trackbar.sel_end, end);
            QVERIFY(!v.f.window->run_command([] {}));
        });
        QVERIFY(v.form->playing());

        // Esc hides the window and stops a playback.
        QTest::keyClick(v.form, Qt::Key_Escape);
        QVERIFY(!v.form->isVisible());
        QVERIFY(!v.form->playing());
        QCOMPARE(v.g().trackbar.sel_end, 99999);
    }

    void feed_moves_take_the_colour_of_their_depth() {
        View v;
        v.g().skalag = 0.004;
        v.g().przesun = {0.1f, 0.1f, 0};
        // A feed at the table's lowest Z, a rapid, and after a jump a feed at its highest Z.
        v.g().tabl_cnc = {{{0, 0, -100}, 1, 0},
                          {{100, 0, -100}, 2, 0},
                          {{100, 50, -100}, 1, 0},
                          {{100, 100, 100}, 3, 0},
                          {{0, 100, 100}, 2, 0}};
        velkaro::ustaw_trackbar3d(v.g());
        v.g().trackbar.position = 0;
        v.show();
        v.fog_off();
        QImage image = v.frame();
        const QPoint low = pixel_of(image, 0.3, 0.1), high = pixel_of(image, 0.3, 0.5);
        // depth_colour(0) is expected for the lowest Z and depth_colour(1) for the highest.
        const velkaro::Rgb first = velkaro::depth_colour(0), last = velkaro::depth_colour(1);
        // Turns a 0..1 channel into a byte with rounding: 0.5 gives 128.
        const auto byte = [](float f) { return static_cast<int>(f * 255 + 0.5f); };
        QVERIFY(has_colour(image, low, byte(first.r), byte(first.g), byte(first.b), 6));
        QVERIFY(has_colour(image, high, byte(last.r), byte(last.g), byte(last.b), 6));
        QVERIFY(has_colour(image, pixel_of(image, 0.5, 0.2), 102, 102, 204));  // the rapid stays blue
        // Without the box every feed is red again.
        v.z_colours(false);
        image = v.frame();
        QVERIFY(has_colour(image, low, 230, 128, 128));
        QVERIFY(has_colour(image, high, 230, 128, 128));
    }

    void a_square_shows_square_and_fit_frames_a_large_model() {
        View v;
        v.g().skalag = 0.004;
        v.g().tabl_cnc = square(100);
        velkaro::ustaw_trackbar3d(v.g());
        v.show();
        v.fog_off();
        v.z_colours(false);
        QImage image = v.frame();
        // The panel is not square, yet the red box must be square to within 2 pixels, so the view
        // keeps the aspect ratio.
        QVERIFY(image.width() != image.height());
        QRect box = colour_box(image, 230, 128, 128);
        QVERIFY(!box.isEmpty());
        QVERIFY2(std::abs(box.width() - box.height()) <= 2,
                 qPrintable(QString("%1 x %2").arg(box.width()).arg(box.height())));

        // 600 x 400 mm runs off the view at the fixed scale; "Fit" brings all of it in.
        v.g().tabl_cnc = square(600);
        // Lifting points 2 and 3 to Y 400 turns the square into a 600 x 400 mm rectangle; the
        // revision bump and the fresh bounds let the new shape be drawn and fitted.
        v.g().tabl_cnc[2].p1.y = v.g().tabl_cnc[3].p1.y = 400;
        ++v.g().rev.tabl_cnc;
        velkaro::kasuj_skale(v.g());
        velkaro::minmax_tcnc(v.g());
        velkaro::ustaw_trackbar3d(v.g());
        // skalag is forced back to 0.004, which would make X 2.4 units wide, so only Fit can bring
        // the path into view.
        v.g().skalag = 0.004;
        v.form->controls().SpeedButtonFit->click();
        image = v.frame();
        box = colour_box(image, 230, 128, 128);
        QVERIFY(image.rect().adjusted(1, 1, -1, -1).contains(box));
        QVERIFY(box.height() > image.height() / 2);
        // |400w - 600h| <= 1800 means the width is within 4.5 pixels of 1.5 times the height,
        // matching 600:400.
        QVERIFY(std::abs(box.width() * 400 - box.height() * 600) <= 600 * 3);
        // Fit also leaves swing off.
        QVERIFY(!v.form->controls().CheckBox1->isChecked());
    }

    void a_picture_zoom_keeps_the_toolpath_cache_and_a_transform_rebuilds_it() {
        View v;
        velkaro::PictureState& picture = v.f.window->job().picture;
        picture.obraz = velkaro::Bitmap(8, 8);
        picture.maxx = picture.maxy = 8;
        v.g().tabl_cnc = square(100);
        velkaro::minmax_tcnc(v.g());
        velkaro::ustaw_trackbar3d(v.g());
        v.show();
        v.frame();
        // Counts the toolpath builds; a picture zoom must leave the count alone, and a transform
        // of the path must add exactly one.
        const long builds = v.form->renderer().toolpath_builds();
        v.f.window->findChild<QToolButton*>("Image6")->click();  // 1:1
        v.frame();
        QCOMPARE(v.form->renderer().toolpath_builds(), builds);
        v.f.window->form_fun().controls().BitBtn3->click();  // invert Y
        v.frame();
        QCOMPARE(v.form->renderer().toolpath_builds(), builds + 1);
    }

    void view_controls_do_nothing_while_a_command_runs() {
        View v;
        v.g().tabl_cnc.resize(10);
        velkaro::ustaw_trackbar3d(v.g());
        v.show();
        const auto& c = v.form->controls();
        const velkaro::Camera camera = v.form->camera();
        const double scale = v.g().skalag;
        // Records the dialog requests, so the test can check that the export click inside the
        // command asked for no file.
        const std::size_t questions = v.f.dialogs->requests.size();
        // Every view input is tried while a command runs: drag, wheel, camera button, Fit, slider,
        // export and play. None may change the camera, scale or slider, open a dialog or start
        // playback.
        v.f.window->run_command([&] {
            v.form->panel_mouse_down(velkaro::MouseButton::middle, 10, 10);
            v.form->panel_mouse_move(false, 200, 150);
            v.form->panel_mouse_up();
            QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), {}, QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(v.form, &wheel);
            c.SpeedButton4->click();
            c.SpeedButtonFit->click();
            c.TrackBar1->setValue(5);
            c.SpeedButton9->click();
            c.SpeedButton7->click();
        });
        QVERIFY(v.form->camera().kat == camera.kat);
        QVERIFY(v.form->camera().oko == camera.oko);
        QCOMPARE(v.g().skalag, scale);
        // Position stays at 9, the end that ustaw_trackbar3d set, despite setValue(5).
        QCOMPARE(v.g().trackbar.position, 9);
        QCOMPARE(c.TrackBar1->value(), 9);
        QCOMPARE(v.f.dialogs->requests.size(), questions);
        QVERIFY(!v.form->playing());
        // Afterwards the same drag rotates.
        v.form->panel_mouse_down(velkaro::MouseButton::middle, 10, 10);
        v.form->panel_mouse_move(false, 200, 150);
        v.form->panel_mouse_up();
        QVERIFY(!(v.form->camera().kat == camera.kat));
    }

    void slider_text_keeps_the_position_and_window_keys_show_virtual_codes() {
        View v;
        v.g().tabl_cnc.resize(10);
        velkaro::ustaw_trackbar3d(v.g());
        v.show();
        const auto& c = v.form->controls();
        c.TrackBar1->setValue(3);
        c.TrackBar1->setFocus();
        // An arrow key on the focused slider moves it from 3 to 4, and Edit2 shows the new
        // position.
        QTest::keyClick(c.TrackBar1, Qt::Key_Right);
        QCOMPARE(c.TrackBar1->value(), 4);
        QCOMPARE(c.Edit2->text(), QString("4"));
        const struct {
            Qt::Key key;
            const char* shown;
        } keys[] = {{Qt::Key_Right, "39"}, {Qt::Key_F1, "112"}, {Qt::Key_Home, "36"}, {Qt::Key_Shift, "16"}};
        // The same keys sent to the form instead show their key codes in Edit2.
        for (const auto& k : keys) {
            QTest::keyClick(v.form, k.key);
            QCOMPARE(c.Edit2->text(), QString(k.shown));
        }
        // A press and a release of the same letter are expected to show different texts.
        QTest::keyPress(v.form, Qt::Key_A, Qt::NoModifier);
        QCOMPARE(c.Edit2->text(), QString("Press=97"));
        QTest::keyRelease(v.form, Qt::Key_A, Qt::NoModifier);
        QCOMPARE(c.Edit2->text(), QString("65"));
    }

    void exp_cnc_and_plt_write_the_selected_range() {
        View v;
        v.g().tabl_cnc = {{{0, 0, 2}, 1, 0}, {{0, 0, -2}, 2, 0}, {{12.5f, 0, -2}, 2, 0}, {{1, 1, 1}, 2, 0}};
        velkaro::ustaw_trackbar3d(v.g());
        // Only points 0..2 are selected; point 3 at 1,1,1 must be left out of both files.
        v.g().trackbar.sel_start = 0;
        v.g().trackbar.sel_end = 2;
        v.show();
        v.form->controls().Edit1->setText("S0_E2");
        const auto target = v.f.folder() / "range.cnc";
        // The fixture's dialog stub answers the next save request with this path, and the proposed
        // name is taken from the range text in lower case.
        v.f.dialogs->answers.push_back(target);
        v.form->controls().SpeedButton9->click();
        QCOMPARE(v.f.dialogs->requests.back().proposed_name.section('/', -1), QString("s0_e2.cnc"));
        QFile file(velkaro::app::from_path(target));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(
            file.readAll(),
            QByteArray("G21\r\nG90\r\nF400\r\nG00 Z2\r\nG00 x0 y0 z2\r\nG01 x0 y0 z-2\r\nG01 x12.5 y0 z-2\r\n"
                       "G00 Z2\r\n"));

        const auto plotter = v.f.folder() / "range.plt";
        v.f.dialogs->answers.push_back(plotter);
        v.form->controls().SpeedButton6->click();
        QCOMPARE(v.f.dialogs->requests.back().proposed_name.section('/', -1), QString("s0_e2.plt"));
        QFile plt(velkaro::app::from_path(plotter));
        QVERIFY(plt.open(QIODevice::ReadOnly));
        // X 12.5 mm comes out as 500, 40 units per mm. The first point, above Z 0, is written pen
        // up, and the two at Z -2 are written pen down.
        QCOMPARE(plt.readAll(), QByteArray("PU0 0;\r\nPD0 0;\r\nPD500 0;\r\n"));
    }

    void functions_window_reads_comma_and_refuses_text() {
        View v;
        v.g().tabl_cnc = {{{0, 0, -2}, 1, 0}, {{100, 50, 0}, 2, 0}};
        velkaro::kasuj_skale(v.g());
        velkaro::minmax_tcnc(v.g());
        v.show();
        v.form->controls().SpeedButton5->click();
        auto& fun = v.f.window->form_fun();
        QVERIFY(fun.isVisible());
        QCOMPARE(fun.windowTitle(), QString("Function"));
        const auto& c = fun.controls();
        // A value written with a decimal comma is read as 1.5: applying it turns point 1's X from
        // 100 into 150, while Z stays 0.
        c.LabeledEdit4->setText("1,5");
        c.BitBtn2->click();
        QCOMPARE(v.g().tabl_cnc[1].p1.x, 150.0f);
        QCOMPARE(v.g().tabl_cnc[1].p1.z, 0.0f);
        QCOMPARE(v.form->controls().Gauge1->maximum(), 1);

        // Text that is not a number is refused with a message naming it, and the path stays as it
        // was.
        c.LabeledEdit5->setText("abc");
        c.BitBtn2->click();
        QCOMPARE(v.g().tabl_cnc[1].p1.x, 150.0f);  // nothing changed
        QVERIFY(!v.f.dialogs->messages.empty());
        QVERIFY(v.f.dialogs->messages.back().contains("abc"));

        c.BitBtn5->click();  // centre: the path spans 0..150 in X now
        QCOMPARE(c.LabeledEdit1->text(), QString("-75"));
    }

    void preview_button_shows_the_window() {
        View v;
        // The test enables the main window's preview button itself before clicking it.
        v.f.window->controls().SpeedButton1->setEnabled(true);
        v.f.window->controls().SpeedButton1->click();
        QVERIFY(v.form->isVisible());
        QVERIFY(v.form->controls().CheckBox3->isChecked());  // no toolpath: the picture's points
    }

    void time_label_follows_the_slider_and_the_program() {
        View v;
        v.show();
        const QLabel* label = v.form->controls().LabelTime;
        QCOMPARE(label->text(), QString());  // no program: nothing shown
        // A command gives a 100 mm square at 60 mm/min, about 400 s; its end reaches the window.
        v.f.window->run_command([&] {
            Geometry& g = v.g();
            g.tabl_cnc = square(100);
            ++g.rev.tabl_cnc;
            // The slider range is set to 0..4 for the five points of the square.
            velkaro::set_maximum(g.trackbar, static_cast<int>(g.tabl_cnc.size()) - 1);
            g.program = {};
            // The moves are built from the table at 60 mm/min; 400 mm at 1 mm/s gives about 400 s,
            // and the check for more than 390 leaves a margin.
            g.program.stream = velkaro::moves_of_table(g.tabl_cnc, 60);
            g.program.known = true;
            velkaro::estimate_machine_program(g, v.f.window->job().params.machine);
        });
        const std::string total = velkaro::clock_text(*velkaro::machining_total(v.g()));
        QVERIFY(*velkaro::machining_total(v.g()) > 390);
        const auto at = [&](int i) { return velkaro::clock_text(*velkaro::machining_time_at(v.g(), i)); };
        // The label reads "<time at the slider point> / <total>", both formatted by clock_text.
        QCOMPARE(label->text(), QString::fromStdString(at(0) + " / " + total));
        // Moving the slider changes the time at its point, not the total.
        v.form->controls().TrackBar1->setValue(2);
        QVERIFY(at(2) != at(0));
        QCOMPARE(label->text(), QString::fromStdString(at(2) + " / " + total));
        v.form->controls().TrackBar1->setValue(4);
        QCOMPARE(label->text(), QString::fromStdString(at(4) + " / " + total));
        // A command that drops the program empties the label.
        v.f.window->run_command([&] { v.g().program = {}; });
        QCOMPARE(label->text(), QString());
    }
};

VELKARO_WINDOW_TEST_MAIN(View3dTest)

#include "view_3d_test.moc"

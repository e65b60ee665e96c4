// Writes the user guide's pictures of the windows into the folder given as the only argument:
// the main window with a zoomed picture, a relief in the 3D window and a range of it, its carved
// surface simulated without and with the gouge-free relief, the picture's point cloud and mesh
// read back, the settings window in English and Polish, the help window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <filesystem>

#include "app/help_window.h"
#include "app/settings_window.h"
#include "app/view/form_3d.h"
#include "app_test_support.h"
#include "core/picture/bmp.h"

namespace {

// Rings of falling brightness: a picture that reads well as a relief.
velkaro::Bitmap rings() {
    velkaro::Bitmap b(240, 160);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const double r = std::hypot(x - 120.0, y - 80.0);
            const auto v = static_cast<std::uint32_t>(127.5 + 127.5 * std::cos(r / 6.0));
            b.set_pixel(x, y, velkaro::rgb(v, v, v));
        }
    return b;
}

void save(QWidget& window, const QString& file) {
    QApplication::processEvents();
    window.grab().save(file);
}

// The 3D window with its panel's frame: the window's grab leaves the panel's black transparent.
void save_view(velkaro::app::TForm_3d& view, const QString& file) {
    QTest::qWait(300);
    QImage shot = view.grab().toImage();
    const QImage frame = view.controls().Panel1->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    QPainter(&shot).drawImage(view.controls().Panel1->pos(), frame);
    shot.save(file);
}

}  // namespace

int main(int argc, char** argv) {
    velkaro::app::use_fixed_function_gl();
    QApplication app(argc, argv);
    if (argc != 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    const std::filesystem::path folder = velkaro::app::to_path(dir.path());
    std::filesystem::copy(VELKARO_LANG_DIR, folder / "lang");
    velkaro::write_bmp(rings(), folder / "rings.bmp");

    auto scripted = std::make_unique<velkaro::test::ScriptedDialogs>();
    scripted->answers.push_back(folder / "rings.bmp");
    velkaro::test::ScriptedDialogs& dialogs = *scripted;
    velkaro::app::TForm1 w(folder, std::move(scripted));
    w.show();
    w.form_activate();
    w.findChild<QAction*>("Wczytajbmp1")->trigger();
    w.findChild<QToolButton*>("Image8")->click();
    save(w, out + "/main-window-zoomed.png");

    // The relief in the 3D window, framed by "Fit" and turned by "45", feed moves in Z colours.
    dialogs.answers.push_back(folder / "rings.cnc");
    w.findChild<QToolButton*>("Image13")->click();
    w.show_3d();
    velkaro::app::TForm_3d& view = w.form_3d();
    view.resize(924, 675);
    view.controls().SpeedButtonFit->click();
    view.controls().SpeedButton4->click();
    save_view(view, out + "/view-relief.png");

    // The middle third of the toolpath selected with "s1" and "s2".
    QSlider* slider = view.controls().TrackBar1;
    slider->setValue(slider->maximum() / 3);
    view.controls().SpeedButton2->click();
    slider->setValue(2 * slider->maximum() / 3);
    view.controls().SpeedButton3->click();
    save_view(view, out + "/view-range.png");

    // The same relief simulated: made for no cutter shape, the 3 mm ball gouges the rings' steep
    // sides; made gouge-free for that ball, it leaves material instead.
    view.controls().CheckBox4->setChecked(false);
    view.controls().ButtonSimulate->click();
    save_view(view, out + "/view-carved-plain-relief.png");
    w.job().params.tool_shape = velkaro::ToolShape::ball;
    dialogs.answers.push_back(folder / "rings-ball.cnc");
    w.findChild<QToolButton*>("Image13")->click();
    view.controls().CheckBox4->setChecked(false);
    view.controls().ButtonSimulate->click();
    view.controls().SpeedButtonFit->click();
    view.controls().SpeedButton4->click();
    save_view(view, out + "/view-carved-gouge-free.png");
    view.controls().CheckBoxCarved->setChecked(false);

    // The picture's point cloud and its STL mesh, written and read back.
    dialogs.answers.push_back(folder / "rings.xyz");
    w.findChild<QToolButton*>("Image15")->click();
    dialogs.answers.push_back(folder / "rings.xyz");
    w.findChild<QAction*>("ImportXYZ1")->trigger();
    view.controls().CheckBox4->setChecked(false);
    view.controls().CheckBox3->setChecked(true);
    view.controls().SpeedButtonFit->click();
    view.controls().SpeedButton4->click();
    save_view(view, out + "/view-cloud.png");
    dialogs.answers.push_back(folder / "rings.stl");
    w.findChild<QToolButton*>("Image17")->click();
    dialogs.answers.push_back(folder / "rings.stl");
    w.findChild<QAction*>("Wczytajstl1")->trigger();
    view.controls().CheckBox4->setChecked(false);
    view.controls().CheckBox3->setChecked(false);
    view.controls().CheckBox2->setChecked(true);
    view.controls().SpeedButtonFit->click();
    view.controls().SpeedButton4->click();
    save_view(view, out + "/view-mesh.png");
    view.close();

    w.ustaw().show();
    save(w.ustaw(), out + "/settings-en.png");
    w.pomoc().show();
    w.pomoc().findChild<QTabWidget*>("PageControl1")->setCurrentIndex(0);
    save(w.pomoc(), out + "/help.png");

    dialogs.answers.push_back(folder / "lang" / "pl.lng");
    w.ustaw().findChild<QPushButton*>("Button1")->click();
    save(w.ustaw(), out + "/settings-pl.png");
    return dialogs.messages.empty() ? 0 : 1;
}

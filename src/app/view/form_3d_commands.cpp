// TForm_3d's playback, stepped by a timer over the core's Playback, the range exports and the
// functions window.
#include <QLineEdit>
#include <QSpinBox>

#include "app/main_window.h"
#include "app/view/form_3d.h"
#include "app/view/form_fun.h"
#include "core/preview/range_export.h"
#include "core/settings/settings_file.h"

namespace velkaro::app {

namespace {
constexpr int kFrameMs = 1000 / 60;  // one playback step per frame at most
}  // namespace

void TForm_3d::SpeedButton7Click() {
    // A second click stops a running playback.
    if (playing()) {
        stop_play();
        return;
    }
    Geometry& g = main_.job().geometry;
    if (g.tabl_cnc.empty() || !idle() || !isVisible()) return;
    play_.emplace(g.trackbar, c_.SpinPlayStep->value());
    play_frames_ = -1;
    play_timer_.start(kFrameMs);
    play_step();
}

void TForm_3d::play_step() {
    if (!idle()) return;  // a command holds the job: the playback waits for it
    // Each step is drawn: one whose frame has not come yet is drawn now.
    if (play_frames_ == frames_drawn_) c_.Panel1->repaint();
    if (!play_->done() && isVisible()) {
        play_->advance(main_.job().geometry.trackbar);
        show_time();
        play_frames_ = frames_drawn_;
        frame_timer_.stop();
        c_.Panel1->update();
        return;
    }
    stop_play();
}

void TForm_3d::stop_play() {
    if (!play_) return;
    play_timer_.stop();
    play_.reset();
    Playback::finish(main_.job().geometry.trackbar);
    request_frame();
}

void TForm_3d::export_range(bool plt) {
    if (!idle()) return;
    main_.run_command([this, plt] {
        Job& job = main_.job();
        const char* ext = plt ? "plt" : "cnc";
        const std::string name = range_export_name(job, c_.Edit1->text().toStdString(), ext);
        const QString folder = QString::fromStdString(plt ? job.folders.katplt : job.folders.katcnc);
        const auto path =
            main_.dialogs().save_file(this, {folder, folder + "/" + QString::fromStdString(name), {}, {}});
        if (path.empty()) return;
        const SaveSettings save = [this] { return zapisz_ini(main_.job(), main_.ui()); };
        if (plt)
            export_range_plt_command(job, main_.ui(), path, save);
        else
            export_range_cnc_command(job, main_.ui(), path, save);
    });
}

void TForm_3d::SpeedButton9Click() {
    export_range(false);
}

void TForm_3d::SpeedButton6Click() {
    export_range(true);
}

void TForm_3d::SpeedButton5Click() {
    TForm_fun& fun = main_.form_fun();
    fun.move(pos());
    fun.show();
    fun.raise();
}

}  // namespace velkaro::app

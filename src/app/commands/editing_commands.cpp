// The "Edycja (edit)" menu, the filter tool images and the picture's pop-up menu and mouse clicks.
#include <QCursor>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QPixmap>
#include <algorithm>
#include <cstdlib>

#include "app/main_window.h"
#include "app/picture_view.h"
#include "core/picture/colour_removal.h"
#include "core/picture/deep_edits.h"
#include "core/picture/picture_mouse.h"
#include "core/picture/tile.h"
#include "core/picture/tone_filters.h"
#include "core/picture/zoom.h"

namespace velkaro::app {

namespace {

void show_colour(QFrame* swatch, std::uint32_t c) {
    swatch->setStyleSheet(QString("QFrame { background: rgb(%1, %2, %3); border: 1px solid #777; }")
                              .arg(c & 0xFF)
                              .arg((c >> 8) & 0xFF)
                              .arg((c >> 16) & 0xFF));
}

// A cursor file beside the program (not in the current folder, which is arbitrary for a desktop
// program), with the hot spot its header names; the standard arrow when it is missing or unreadable.
QCursor cursor_file(const Job& job, const char* name) {
    const QString path = QString::fromStdString(job.folders.katgl) + "/" + name;
    const QPixmap image(path, "CUR");
    if (image.isNull()) return QCursor(Qt::ArrowCursor);
    QFile file(path);
    QByteArray head;
    if (file.open(QIODevice::ReadOnly)) head = file.read(14);
    const auto byte = [&head](int i) { return static_cast<int>(static_cast<unsigned char>(head[i])); };
    // ICONDIR (reserved 0, type 2 for cursors) and the first entry's hot spot at bytes 10 and 12.
    if (head.size() == 14 && byte(2) == 2 && byte(3) == 0) {
        const int x = byte(10) | byte(11) << 8;
        const int y = byte(12) | byte(13) << 8;
        if (x < image.width() && y < image.height()) return QCursor(image, x, y);
    }
    return QCursor(image);
}

// The pop-up's tool choice: the view returns to 1:1, and the left button now rubs out (0),
// draws (1) or reads a colour (2).
void choose_tool(TForm1& w, std::int32_t fpkm, const char* cursor) {
    skala11(w.job(), w.ui());
    w.show_view(false);
    w.job().picture.fpkm = fpkm;
    w.controls().Image1->setCursor(cursor ? cursor_file(w.job(), cursor) : QCursor(Qt::ArrowCursor));
}

void click_picture(TForm1& w, int x, int y) {
    Job& job = w.job();
    if (job.picture.fpkm == 0 || job.picture.fpkm == 1) {
        // The brush never reaches beyond its radius, and the small square one pixel up and left.
        const int r = std::max(std::abs(promien_pedzla(job.params)), 1);
        job.picture.undo.before_stroke(job.picture.obraz, x - r, y - r, x + r, y + r);
    }
    klik_na_obrazku(job, w.ui(), x, y);
    if (job.picture.fpkm == 2) {
        show_colour(w.controls().Shape1, job.picture.wybrkolor);
        show_colour(w.controls().Shape2, 0x010101u * static_cast<std::uint32_t>(job.picture.wybrjasn));
    } else {
        w.show_picture();
    }
}

}  // namespace

void connect_editing_commands(TForm1& w) {
    const auto grey = [&w] { zamien_na_szary(w.job(), w.ui()); };
    const auto negative = [&w] { negacja(w.job(), w.ui()); };
    const auto black_white = [&w] { szary2bw(w.job(), w.ui(), 127); };
    const MainControls& c = w.controls();
    for (CommandControl control : {CommandControl(c.Image2), CommandControl(c.Zamienaskalszaroci1)})
        w.wire_editing(control, grey);
    for (CommandControl control : {CommandControl(c.Image3), CommandControl(c.Odwrkolory1)})
        w.wire_editing(control, negative);
    for (CommandControl control : {CommandControl(c.Image10), CommandControl(c.Zamienaczrnobio1)})
        w.wire_editing(control, black_white);
    w.wire_editing(c.ConvertnowhiteblackZamienaBWNiebiua1, [&w] { szary2bw(w.job(), w.ui(), 254); });
    w.wire_editing(c.Wyostrz1, [&w] { wyostrz(w.job(), w.ui()); });
    w.wire_editing(c.Delete1, [&w] { usun_sam_pix(w.job(), w.ui()); });
    w.wire_editing(c.Zamiewkafelek1, [&w] {
        drop_deep(w.job(), w.ui());
        zamien_w_kafelek(w.job(), 0);
    });
    w.wire_editing(c.Zamienawcinitykafelek1, [&w] {
        drop_deep(w.job(), w.ui());
        zamien_w_kafelek(w.job(), 1);
    });
    w.wire_editing(c.Usukolorszary1, [&w] { usun_szary(w.job(), w.ui()); });
    w.wire_editing(c.Usuwszystkooprczszarego1, [&w] { usun_oprocz_szary(w.job(), w.ui()); });
    w.wire_editing(c.Usuwybranykolor1, [&w] { usun_wybrany_kolor(w.job(), w.ui(), 1); });
    for (QAction* item : {c.Usuwybranykolorwewszytkichjasnociach1, c.EraseselectedcolorUsuwybranykolor1})
        w.wire_editing(item, [&w] { usun_wybrany_kolor(w.job(), w.ui(), 2); });

    w.wire(c.Cofnij1, [&w] { w.undo(); });
    w.wire(c.Gumka1, [&w] { choose_tool(w, 0, "rubber.cur"); });
    w.wire(c.rysuj1, [&w] { choose_tool(w, 1, nullptr); });
    w.wire(c.Pobierzkolor1, [&w] { choose_tool(w, 2, "syringe.cur"); });

    PictureView* picture = c.Image1;
    QObject::connect(picture, &PictureView::pressed, &w, [&w](int x, int y, Qt::MouseButton button) {
        if (button == Qt::LeftButton) w.run_command([&w, x, y] { click_picture(w, x, y); });
    });
}

}  // namespace velkaro::app

// Simple flat drawings for the tool buttons: a tile with a symbol and, where it helps, a word.
#include "app/tool_icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velkaro::app {

namespace {

// A vertical gradient from top to bottom colour, outlined in the bottom colour darkened by factor
// 140. The half-pixel inset puts the 1-pixel outline on pixel centres. The corner radius is 16% of
// the width, e.g. 5.12 px on a 32-px icon.
void tile(QPainter& p, const QRectF& r, QColor top, QColor bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(bottom.darker(140), 1));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), r.width() * 0.16, r.width() * 0.16);
}

void word(QPainter& p, const QRectF& r, const QString& text, qreal scale, QColor colour = Qt::white) {
    QFont f = p.font();
    f.setBold(true);
    // The font height is scale times the rectangle height, but never under 6 px. For example,
    // "OPT" at size 32 gets int(9.6)=9 px, while at size 16 it gets 4.8 → 4, raised to 6.
    f.setPixelSize(qMax(6, int(r.height() * scale)));
    p.setFont(f);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// Coordinates are fractions of the side s. The lens is centred at 0.42s with radius 0.22s, and the
// handle runs diagonally from 0.58s to 0.8s. The horizontal bar alone reads as minus; plus adds
// the vertical bar through the same centre.
void magnifier(QPainter& p, qreal s, bool plus) {
    p.setPen(QPen(Qt::white, s * 0.08, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(s * 0.42, s * 0.42), s * 0.22, s * 0.22);
    p.drawLine(QPointF(s * 0.58, s * 0.58), QPointF(s * 0.8, s * 0.8));
    p.drawLine(QPointF(s * 0.32, s * 0.42), QPointF(s * 0.52, s * 0.42));
    if (plus) p.drawLine(QPointF(s * 0.42, s * 0.32), QPointF(s * 0.42, s * 0.52));
}

// A relief profile: a wavy surface over a block, the picture of the G-code buttons.
void relief(QPainter& p, qreal s, const QString& label) {
    // A closed shape: two curves form the wavy top, then straight sides drop to a flat base at
    // 0.62s. The label goes in the band from 0.6s to 0.98s, e.g. at size 32 a 12.16-px band with a
    // 7-px font.
    QPainterPath path(QPointF(s * 0.15, s * 0.55));
    path.cubicTo(s * 0.3, s * 0.3, s * 0.45, s * 0.7, s * 0.6, s * 0.45);
    path.cubicTo(s * 0.7, s * 0.3, s * 0.8, s * 0.5, s * 0.85, s * 0.4);
    path.lineTo(s * 0.85, s * 0.62);
    path.lineTo(s * 0.15, s * 0.62);
    path.closeSubpath();
    p.setPen(QPen(QColor(80, 50, 20), s * 0.03));
    p.setBrush(QColor(230, 190, 130));
    p.drawPath(path);
    word(p, QRectF(0, s * 0.6, s, s * 0.38), label, 0.62);
}

// Every glyph is drawn in an s×s square with coordinates as fractions of s, so one drawing serves
// any icon size. Each case returns on its own. The four relief glyphs differ only in their word,
// as do ply and stl.
void draw(QPainter& p, Glyph glyph, qreal s) {
    const QRectF all(0, 0, s, s);
    const QColor blue(70, 130, 200), green(60, 150, 90), grey(110, 115, 125);
    switch (glyph) {
        case Glyph::open:
            tile(p, all, QColor(250, 215, 110), QColor(215, 160, 40));
            p.setPen(QPen(QColor(120, 80, 10), s * 0.03));
            p.setBrush(QColor(255, 240, 190));
            p.drawRect(QRectF(s * 0.18, s * 0.3, s * 0.64, s * 0.45));
            p.setBrush(QColor(255, 225, 140));
            p.drawPolygon(QPolygonF({QPointF(s * 0.18, s * 0.75), QPointF(s * 0.3, s * 0.45),
                                     QPointF(s * 0.9, s * 0.45), QPointF(s * 0.82, s * 0.75)}));
            return;
        case Glyph::relief3d:
            tile(p, all, QColor(120, 180, 240), blue);
            relief(p, s, "3D");
            return;
        case Glyph::relief25d:
            tile(p, all, QColor(120, 180, 240), blue);
            relief(p, s, "2.5D");
            return;
        case Glyph::roughing:
            tile(p, all, QColor(120, 180, 240), blue);
            relief(p, s, "ROUGH");
            return;
        case Glyph::finishing:
            tile(p, all, QColor(120, 180, 240), blue);
            relief(p, s, "FINISH");
            return;
        case Glyph::cloud:
            tile(p, all, QColor(130, 200, 150), green);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            // A 5×3 dot grid; odd columns sit 0.04s lower, e.g. i=1, j=0 lands at (0.35s, 0.24s),
            // giving the scattered look of a point cloud.
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 3; ++j)
                    p.drawEllipse(QPointF(s * (0.2 + 0.15 * i), s * (0.2 + 0.12 * j + 0.04 * (i % 2))),
                                  s * 0.03, s * 0.03);
            word(p, QRectF(0, s * 0.55, s, s * 0.4), "XYZ", 0.6);
            return;
        case Glyph::ply:
        case Glyph::stl:
            tile(p, all, QColor(130, 200, 150), green);
            p.setPen(QPen(Qt::white, s * 0.03));
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(QPolygonF(
                {QPointF(s * 0.2, s * 0.5), QPointF(s * 0.5, s * 0.15), QPointF(s * 0.8, s * 0.5)}));
            p.drawLine(QPointF(s * 0.5, s * 0.15), QPointF(s * 0.5, s * 0.5));
            word(p, QRectF(0, s * 0.55, s, s * 0.4), glyph == Glyph::ply ? "PLY" : "STL", 0.6);
            return;
        case Glyph::fit:
            tile(p, all, QColor(170, 175, 185), grey);
            word(p, all, "OPT", 0.3);
            return;
        case Glyph::one_to_one:
            tile(p, all, QColor(170, 175, 185), grey);
            word(p, all, "1:1", 0.34);
            return;
        case Glyph::max:
            tile(p, all, QColor(170, 175, 185), grey);
            word(p, all, "MAX", 0.3);
            return;
        case Glyph::zoom_in:
            tile(p, all, QColor(170, 175, 185), grey);
            magnifier(p, s, true);
            return;
        case Glyph::zoom_out:
            tile(p, all, QColor(170, 175, 185), grey);
            magnifier(p, s, false);
            return;
        case Glyph::grey: {
            // Unlike the other glyphs, this one paints its own rounded tile with a horizontal
            // gradient. The stops at 0.5 and 0.51 make an almost sharp split between the coloured
            // left half and the grey right half.
            QLinearGradient g(0, 0, s, 0);
            g.setColorAt(0, QColor(230, 60, 60));
            g.setColorAt(0.5, QColor(60, 160, 230));
            g.setColorAt(0.51, QColor(200, 200, 200));
            g.setColorAt(1, QColor(60, 60, 60));
            p.setPen(QPen(QColor(60, 60, 60), 1));
            p.setBrush(g);
            p.drawRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), s * 0.16, s * 0.16);
            return;
        }
        case Glyph::negation:
            tile(p, all, Qt::white, QColor(200, 200, 200));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            // Qt's angles are in sixteenths of a degree. The pie starts at 90° (top) and sweeps
            // 180° anticlockwise, filling the left half; the outline circle is drawn after it to
            // close the right half.
            p.drawPie(QRectF(s * 0.2, s * 0.2, s * 0.6, s * 0.6), 90 * 16, 180 * 16);
            p.setPen(QPen(Qt::black, s * 0.03));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(s * 0.2, s * 0.2, s * 0.6, s * 0.6));
            return;
        case Glyph::black_white:
            tile(p, all, Qt::white, QColor(200, 200, 200));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            // Fills the lower-right triangle below the diagonal, leaving the upper-left white.
            p.drawPolygon(
                QPolygonF({QPointF(s * 0.1, s * 0.9), QPointF(s * 0.9, s * 0.1), QPointF(s * 0.9, s * 0.9)}));
            return;
        case Glyph::contour:
            tile(p, all, Qt::white, QColor(215, 215, 215));
            p.setPen(QPen(QColor(30, 60, 200), s * 0.05));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(s * 0.18, s * 0.25, s * 0.4, s * 0.5));
            p.drawRect(QRectF(s * 0.45, s * 0.4, s * 0.37, s * 0.37));
            return;
        case Glyph::cut_black:
            tile(p, all, Qt::white, QColor(215, 215, 215));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawRoundedRect(QRectF(s * 0.15, s * 0.2, s * 0.7, s * 0.6), s * 0.1, s * 0.1);
            p.setBrush(QColor(230, 40, 40));
            for (int i = 0; i < 3; ++i)
                p.drawEllipse(QPointF(s * (0.3 + 0.2 * i), s * 0.5), s * 0.08, s * 0.08);
            return;
        case Glyph::exit:
            tile(p, all, QColor(240, 110, 100), QColor(190, 40, 40));
            p.setPen(QPen(Qt::white, s * 0.1, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
            p.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
            return;
    }
}

}  // namespace

QIcon tool_icon(Glyph glyph, int size) {
    QPixmap pixmap(size, size);
    // The transparent fill lets the background show around the rounded tile corners.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, glyph, size);
    // Painting ends before the QIcon is built, so the icon gets the finished drawing.
    painter.end();
    return QIcon(pixmap);
}

}  // namespace velkaro::app

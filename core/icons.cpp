/*
 * Every icon is drawn with QPainter on a 48-unit design square, so each picture is written once in
 * fixed coordinates and scaled to every pixmap size. drawn() runs a drawing lambda at 16, 24, 32
 * and 48 pixels and packs the pixmaps into one QIcon, so Qt can pick the nearest size. Small
 * helpers draw the shaded status disc, set the white line pen and centre bold text. The status
 * functions choose a lambda by code and fall back to the dashed neutral circle. logo() instead
 * paints directly at the size it is asked for, with measures taken from that size.
 */
#include "core/icons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// The design square that every drawing lambda works in: coordinates run from 0 to 48 before
// scaling.
constexpr int kSize = 48;

template<class Draw>
QIcon drawn(Draw &&draw)
{
    QIcon icon;
    // Four pixmaps per icon; Qt chooses among them by the size it needs, so small sizes are drawn,
    // not shrunk from the largest.
    for (int size : {16, 24, 32, kSize}) {
        QPixmap pixmap(size, size);
        // A new QPixmap's contents are undefined, so it is cleared to transparent before drawing.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Scaling maps design units to pixels: at size 16 the factor is 1/3, so the centre (24,24)
        // lands at (8,8), and a 2-unit pen becomes about 0.67 pixels.
        p.scale(size / double(kSize), size / double(kSize));
        draw(p);
        // Painting is ended before the pixmap is added, so the icon receives the finished picture.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Background of most status icons: a 40-unit circle inset 4 units from each edge. It is filled
// with a radial gradient, lighter at (18,16) towards the upper left and full colour at the rim,
// and outlined with a darker 2-unit pen.
void disc(QPainter &p, const QColor &color)
{
    QRadialGradient g(QPointF(18, 16), 30);
    g.setColorAt(0, color.lighter(140));
    g.setColorAt(1, color);
    p.setPen(QPen(color.darker(150), 2));
    p.setBrush(g);
    p.drawEllipse(QRectF(4, 4, 40, 40));
}

// Pen for white line art over a disc. Round caps and joins keep thick strokes smooth at their
// ends, and the cleared brush makes the shapes that follow outlines only. A caller that wants a
// fill sets a brush afterwards.
void whiteStroke(QPainter &p, qreal width = 5)
{
    p.setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// Text centred in rect in a bold font. Because the painter is already scaled, pixelSize is in
// design units, so the text shrinks together with the icon.
void letter(QPainter &p, const QString &text, const QRectF &rect, int pixelSize,
            const QColor &color = Qt::white)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(pixelSize);
    p.setFont(f);
    p.setPen(color);
    p.drawText(rect, Qt::AlignCenter, text);
}

// Two shared colours used by the tab, search, search-bar, menu and busy icons and the neutral
// circle.
const QColor kSapphire(0x1d, 0x4e, 0x89);
const QColor kSteel(0x6b, 0x76, 0x82);

} // namespace

namespace Icons {

// Picks one drawing per stock status code from 0 to 6. Any other code falls through to the neutral
// icon.
QIcon durum(int code)
{
    switch (code) {
    case 0: // Yok
        return drawn([](QPainter &p) {
            disc(p, QColor(0xc6, 0x28, 0x28));
            whiteStroke(p);
            // Two diagonals cross at the disc's centre (24,24).
            p.drawLine(QPointF(16, 16), QPointF(32, 32));
            p.drawLine(QPointF(32, 16), QPointF(16, 32));
        });
    case 1: // Var
        return drawn([](QPainter &p) {
            disc(p, QColor(0x2e, 0x8b, 0x3a));
            whiteStroke(p);
            // The tick runs down to (21,32) and then up to (34,16).
            p.drawPolyline(QPolygonF({QPointF(14, 25), QPointF(21, 32), QPointF(34, 16)}));
        });
    case 2: // Telefon
        return drawn([](QPainter &p) {
            disc(p, QColor(0xe6, 0x8a, 0x00));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            QPainterPath handset;
            // The upper and lower rounded bars together make a single white shape.
            handset.addRoundedRect(QRectF(12, 15, 24, 7), 3, 3);
            handset.addRoundedRect(QRectF(16, 24, 16, 10), 2, 2);
            p.drawPath(handset);
        });
    case 3: // Yolda
        return drawn([](QPainter &p) {
            disc(p, QColor(0x1e, 0x6f, 0xc8));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            // The box and the five-point cab form the body; the wheels take a darker shade of the
            // disc colour so they show against the white.
            p.drawRect(QRectF(10, 17, 17, 12));
            p.drawPolygon(QPolygonF(
                {QPointF(28, 20), QPointF(34, 20), QPointF(38, 25), QPointF(38, 29), QPointF(28, 29)}));
            p.setBrush(QColor(0x1e, 0x6f, 0xc8).darker(130));
            p.drawEllipse(QRectF(13, 27, 6, 6));
            p.drawEllipse(QRectF(30, 27, 6, 6));
        });
    case 4: // Özel Sipariş
        return drawn([](QPainter &p) {
            disc(p, QColor(0x7b, 0x3f, 0xa8));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            QPolygonF star;
            // Ten points alternate between radius 14 (even i) and 6.5 (odd i), in steps of π/5,
            // starting at −π/2 so the first tip points straight up. For example, i=0 gives (24,
            // 25−14) = (24,11). The centre y of 25 sits one unit below the middle.
            for (int i = 0; i < 10; ++i) {
                const double r = i % 2 ? 6.5 : 14;
                const double a = -M_PI / 2 + i * M_PI / 5;
                star << QPointF(24 + r * std::cos(a), 25 + r * std::sin(a));
            }
            p.drawPolygon(star);
        });
    case 5: // Tedarik
        return drawn([](QPainter &p) {
            disc(p, QColor(0x00, 0x83, 0x8f));
            // A thinner 3.5-unit stroke leaves room for the two clock hands inside the ring.
            whiteStroke(p, 3.5);
            p.drawEllipse(QRectF(13, 13, 22, 22));
            p.drawLine(QPointF(24, 24), QPointF(24, 16));
            p.drawLine(QPointF(24, 24), QPointF(30, 27));
        });
    case 6: // Kritik
        return drawn([](QPainter &p) {
            // This is the only status drawn without a disc: a triangle spanning almost the full
            // square, with a dark exclamation mark inside.
            p.setPen(QPen(QColor(0x9a, 0x5b, 0x00), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(QColor(0xf5, 0xb3, 0x00));
            p.drawPolygon(QPolygonF({QPointF(24, 4), QPointF(45, 42), QPointF(3, 42)}));
            letter(p, QStringLiteral("!"), QRectF(4, 12, 40, 30), 26, QColor(0x3a, 0x2a, 0x00));
        });
    default:
        return durumBos();
    }
}

// A dashed steel ring with no fill, used for every code the two status functions do not know.
QIcon durumBos()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(kSteel, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(6, 6, 36, 36));
    });
}

// Picks one drawing per order state from 1 to 7. Code 0 and any other value give the neutral icon.
QIcon siparisDurumu(int code)
{
    switch (code) {
    case 1: // in the basket: a cart
        return drawn([](QPainter &p) {
            disc(p, QColor(0xe6, 0x8a, 0x00));
            whiteStroke(p, 3);
            // The handle and base of the cart are a single open polyline; the basket is then
            // filled white below it.
            p.drawPolyline(QPolygonF({QPointF(10, 14), QPointF(15, 14), QPointF(19, 29), QPointF(34, 29)}));
            p.setBrush(Qt::white);
            p.drawPolygon(QPolygonF({QPointF(17, 17), QPointF(38, 17), QPointF(35, 25), QPointF(19, 25)}));
            p.drawEllipse(QRectF(18, 32, 4, 4));
            p.drawEllipse(QRectF(30, 32, 4, 4));
        });
    case 2: // received: a letter
        return drawn([](QPainter &p) {
            disc(p, QColor(0x1e, 0x6f, 0xc8));
            whiteStroke(p, 3);
            p.drawRect(QRectF(12, 16, 24, 17));
            // The flap is a V from the two top corners down to (24,26).
            p.drawPolyline(QPolygonF({QPointF(12, 16), QPointF(24, 26), QPointF(36, 16)}));
        });
    case 3: // approved: a tick
        return drawn([](QPainter &p) {
            disc(p, QColor(0x2e, 0x8b, 0x3a));
            whiteStroke(p);
            p.drawPolyline(QPolygonF({QPointF(14, 25), QPointF(21, 32), QPointF(34, 16)}));
        });
    case 4: // seen: an eye
        return drawn([](QPainter &p) {
            disc(p, QColor(0x00, 0x83, 0x8f));
            whiteStroke(p, 3);
            QPainterPath eye;
            eye.moveTo(10, 24);
            eye.quadTo(24, 10, 38, 24);
            // Two quadratic curves through the same end points make a lens shape for the eye, and
            // a filled pupil is drawn at the centre.
            eye.quadTo(24, 38, 10, 24);
            p.drawPath(eye);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(24, 24), 4.5, 4.5);
        });
    case 5: // partly prepared: a box half full
        return drawn([](QPainter &p) {
            disc(p, QColor(0x9a, 0x6a, 0x00));
            whiteStroke(p, 3);
            p.drawRect(QRectF(13, 14, 22, 21));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            // Only the lower part, y 25 to 35 of a box spanning 14 to 35, is filled, so the box
            // looks about half full.
            p.drawRect(QRectF(13, 25, 22, 10));
        });
    case 6: // prepared: a closed parcel
        return drawn([](QPainter &p) {
            disc(p, QColor(0x7b, 0x3f, 0xa8));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(13, 14, 22, 21));
            // The cross lines of the parcel are drawn in the disc colour over the white box, so
            // they read as tape.
            p.setPen(QPen(QColor(0x7b, 0x3f, 0xa8), 3));
            p.drawLine(QPointF(24, 14), QPointF(24, 35));
            p.drawLine(QPointF(13, 21), QPointF(35, 21));
        });
    case 7: // shipped: a lorry
        return drawn([](QPainter &p) {
            disc(p, QColor(0x1d, 0x4e, 0x89));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(9, 16, 19, 13));
            p.drawPolygon(QPolygonF(
                {QPointF(29, 20), QPointF(35, 20), QPointF(39, 25), QPointF(39, 29), QPointF(29, 29)}));
            p.setBrush(QColor(0x1d, 0x4e, 0x89).darker(130));
            // The wheels get a thin white outline so the dark fill stays visible against the blue
            // disc.
            p.setPen(QPen(Qt::white, 1.5));
            p.drawEllipse(QRectF(12, 27, 7, 7));
            p.drawEllipse(QRectF(30, 27, 7, 7));
        });
    default:
        return durumBos();
    }
}

// Each Tab enumerator has its own drawing; none of them uses the disc helper.
QIcon tab(Tab which)
{
    switch (which) {
    case Tab::StokListesi:
        return drawn([](QPainter &p) {
            p.setPen(QPen(kSapphire, 2));
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(4, 4, 30, 38), 3, 3);
            p.setPen(QPen(kSteel, 3));
            // Four steel lines at y = 12, 18, 24 and 30 stand for the rows of the list.
            for (int y = 12; y <= 30; y += 6)
                p.drawLine(QPointF(9, y), QPointF(28, y));
            p.setPen(QPen(kSapphire, 5, Qt::SolidLine, Qt::RoundCap));
            // The lens is translucent white, so the list lines stay faintly visible through it.
            p.setBrush(QColor(255, 255, 255, 200));
            p.drawEllipse(QRectF(22, 22, 15, 15));
            p.drawLine(QPointF(35, 35), QPointF(44, 44));
        });
    case Tab::Sepet:
        return drawn([](QPainter &p) {
            p.setPen(QPen(kSapphire, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(QColor(0xcf, 0xdd, 0xef));
            p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(10, 8), QPointF(16, 32), QPointF(38, 32)}));
            p.drawPolygon(QPolygonF({QPointF(12, 14), QPointF(44, 14), QPointF(39, 27), QPointF(15, 27)}));
            p.setBrush(kSapphire);
            p.drawEllipse(QRectF(15, 36, 7, 7));
            p.drawEllipse(QRectF(32, 36, 7, 7));
        });
    case Tab::OncekiSiparisler:
        return drawn([](QPainter &p) {
            p.setPen(QPen(kSapphire, 3));
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(5, 5, 38, 38));
            p.setPen(QPen(kSapphire, 3.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(24, 24), QPointF(24, 12));
            p.drawLine(QPointF(24, 24), QPointF(33, 29));
        });
    case Tab::CariEkstre:
        return drawn([](QPainter &p) {
            p.setPen(QPen(kSteel, 2));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(7, 4, 34, 40));
            p.setPen(QPen(kSapphire, 2.5));
            // Five rows, y = 12 to 36 in steps of 6, each made of a long and a short line, like a
            // text column beside an amount column.
            for (int y = 12; y <= 36; y += 6) {
                p.drawLine(QPointF(11, y), QPointF(26, y));
                p.drawLine(QPointF(30, y), QPointF(37, y));
            }
        });
    case Tab::YeniStoklar:
        return drawn([](QPainter &p) {
            p.setPen(QPen(QColor(0xb7, 0x7a, 0x00), 2));
            p.setBrush(QColor(0xf5, 0xc2, 0x1b));
            QPolygonF star;
            // Sixteen points alternate between radius 21 and 15 in steps of π/8 (22.5°), which
            // gives an eight-pointed rosette. The 10-unit text inside it is about 3.3 pixels at
            // size 16.
            for (int i = 0; i < 16; ++i) {
                const double r = i % 2 ? 15 : 21;
                const double a = i * M_PI / 8;
                star << QPointF(24 + r * std::cos(a), 24 + r * std::sin(a));
            }
            p.drawPolygon(star);
            letter(p, QStringLiteral("YENİ"), QRectF(4, 4, 40, 40), 10, QColor(0x5a, 0x2e, 0x00));
        });
    case Tab::Kampanyali:
        return drawn([](QPainter &p) {
            p.setPen(QPen(QColor(0x9b, 0x1c, 0x1c), 2));
            p.setBrush(QColor(0xd3, 0x2f, 0x2f));
            p.drawPolygon(QPolygonF(
                {QPointF(6, 22), QPointF(22, 6), QPointF(42, 6), QPointF(42, 26), QPointF(26, 42)}));
            // The percent sign is placed in the body of the tag, away from its point at the lower
            // left.
            letter(p, QStringLiteral("%"), QRectF(16, 10, 26, 26), 20);
        });
    case Tab::Duyurular:
        return drawn([](QPainter &p) {
            p.setPen(QPen(kSapphire, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(QColor(0xcf, 0xdd, 0xef));
            p.drawPolygon(QPolygonF({QPointF(6, 18), QPointF(16, 18), QPointF(36, 7), QPointF(36, 41),
                                     QPointF(16, 30), QPointF(6, 30)}));
            p.setBrush(kSapphire);
            // A small filled handle sits under the horn, and two short marks beside its open end
            // lean away from each other.
            p.drawRect(QRectF(10, 30, 6, 10));
            p.drawLine(QPointF(40, 18), QPointF(44, 16));
            p.drawLine(QPointF(40, 30), QPointF(44, 32));
        });
    case Tab::Bakiyeler:
        return drawn([](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(kSteel);
            p.drawRect(QRectF(4, 42, 40, 3));
            const QColor colors[] = {kSapphire, QColor(0x3a, 0x72, 0xb8), QColor(0x2e, 0x8b, 0x3a)};
            // The bars are 9 units wide at x = 8, 20 and 32. Each one's top is 42 minus its
            // height, so all three stand on the baseline at y = 42.
            const int heights[] = {18, 30, 24};
            for (int i = 0; i < 3; ++i) {
                p.setBrush(colors[i]);
                p.drawRect(QRectF(8 + i * 12, 42 - heights[i], 9, heights[i]));
            }
        });
    }
    // Reached only for a value outside the enumerators.
    return QIcon();
}

QIcon search()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(kSapphire, 5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(QColor(0xe3, 0xec, 0xf7));
        p.drawEllipse(QRectF(6, 6, 24, 24));
        // The handle starts at (28,28), just outside the lens edge, and runs to the corner.
        p.drawLine(QPointF(28, 28), QPointF(42, 42));
    });
}

QIcon clear()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(QColor(0x8a, 0x1c, 0x1c), 2));
        p.setBrush(QColor(0xf1, 0xa3, 0xa3));
        p.drawPolygon(
            QPolygonF({QPointF(16, 8), QPointF(44, 8), QPointF(44, 40), QPointF(16, 40), QPointF(4, 24)}));
        p.setPen(QPen(QColor(0x8a, 0x1c, 0x1c), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(22, 16), QPointF(36, 32));
        p.drawLine(QPointF(36, 16), QPointF(22, 32));
    });
}

QIcon searchBar()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(kSteel, 2));
        p.setBrush(QColor(0xe9, 0xed, 0xf2));
        p.drawRoundedRect(QRectF(3, 10, 42, 28), 5, 5);
        // The text is centred in the same rounded box that frames it.
        letter(p, QStringLiteral("OEM"), QRectF(3, 10, 42, 28), 13, kSapphire);
    });
}

QIcon menu()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(kSapphire, 5, Qt::SolidLine, Qt::RoundCap));
        // Three lines at y = 12, 24 and 36.
        for (int y = 12; y <= 36; y += 12)
            p.drawLine(QPointF(8, y), QPointF(40, y));
    });
}

QIcon busy()
{
    return drawn([](QPainter &p) {
        // Eight dots in 45° steps on radius 15. Their opacity rises from 0.25 to 0.88 (0.25 + 7 ×
        // 0.09), so they read as a fading trail.
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            QColor c = kSapphire;
            c.setAlphaF(0.25 + i * 0.09);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QPointF(24 + 15 * std::cos(a), 24 + 15 * std::sin(a)), 4.5, 4.5);
        }
    });
}

// Every measure follows the requested size. For example, at 200×60: r = (2,2,196,56), h = 39.2,
// the cylinder is 23.52 wide starting at x = 14 with its top at 10.4, and the title font is int(56
// × 0.34) = 19 pixels.
QPixmap logo(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(2, 2, size.width() - 4, size.height() - 4);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0xf4, 0xf7, 0xfb));
    g.setColorAt(1, QColor(0xc9, 0xd3, 0xdf));
    p.setPen(QPen(QColor(0x0f, 0x2d, 0x52), 2));
    p.setBrush(g);
    p.drawRoundedRect(r, 10, 10);
    // A filter cartridge: a ribbed cylinder.
    const qreal h = r.height() * 0.7;
    const QRectF can(r.left() + 12, r.center().y() - h / 2, h * 0.6, h);
    p.setBrush(QColor(0x1d, 0x4e, 0x89));
    p.drawRoundedRect(can, 6, 6);
    p.setPen(QPen(QColor(0xc9, 0xd3, 0xdf), 2));
    // Ribs start 6 px inside the left edge, every 6 px, and stop 3 px short of the right edge. In
    // the 200×60 example the right edge is 37.52, so ribs fall at x = 20, 26 and 32.
    for (qreal x = can.left() + 6; x < can.right() - 3; x += 6)
        p.drawLine(QPointF(x, can.top() + 6), QPointF(x, can.bottom() - 6));
    // The text area starts 10 px right of the cylinder and stops 4 px before the frame's right
    // edge. At 200×60 that is x = 47.52, width 146.48.
    const QRectF text(can.right() + 10, r.top(), r.right() - can.right() - 14, r.height());
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(int(r.height() * 0.34));
    p.setFont(f);
    p.setPen(QColor(0x1d, 0x4e, 0x89));
    // The title's box has its bottom raised by 32% of the height and the text aligned to that
    // bottom. The tagline starts 70% of the way down, aligned to the top. At 200×60 these are y =
    // 40.08 and y = 41.2, so the two lines do not overlap.
    p.drawText(text.adjusted(0, 0, 0, -r.height() * 0.32), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("RAVLA"));
    f.setPixelSize(int(r.height() * 0.17));
    // Absolute letter spacing adds 3 pixels between characters whatever the font size.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(f);
    p.setPen(QColor(0x4a, 0x55, 0x61));
    p.drawText(text.adjusted(0, r.height() * 0.7, 0, 0), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("FILTER B2B"));
    return pixmap;
}

} // namespace Icons

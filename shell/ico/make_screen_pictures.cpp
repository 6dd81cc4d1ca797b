// Draws the pictures of the step screens at build time, into <folder>:
//   mode0.png, mode1.png, mode2.png  the mode screen's picture of Normal,
//                                    Simple R/W and Compatible mode: a pale
//                                    sketch under the column's texts;
//   write.gif, read.gif              the Simple R/W list screen's icon of
//                                    the write list and the read list.
// Qt writes no GIF: the two list icons are PNG data under the names the
// screen loads (the reader goes by the content). Usage:
// make_screen_pictures <folder>.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

constexpr int kW = 200;
constexpr int kH = 267;

// A box with rounded corners and a short label below it.
void box(QPainter &p, const QRectF &r, const QColor &fill)
{
    p.setPen(QPen(fill.darker(160), 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(r, 4, 4);
}

// An arrow from a to b, head at b.
void arrow(QPainter &p, QPointF a, QPointF b, const QColor &c)
{
    p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    const QLineF l(b, a);
    QLineF h1 = l, h2 = l;
    h1.setLength(8);
    h2.setLength(8);
    h1.setAngle(l.angle() + 30);
    h2.setAngle(l.angle() - 30);
    p.drawLine(h1);
    p.drawLine(h2);
}

// The controller in the middle: a small box with three lamps.
void controller(QPainter &p, QPointF centre, const QColor &c)
{
    const QRectF r(centre.x() - 26, centre.y() - 18, 52, 36);
    box(p, r, c);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(i == 0 ? QColor(90, 190, 110) : QColor(250, 250, 250));
        p.drawEllipse(QPointF(r.left() + 12 + 14 * i, r.top() + 10), 3, 3);
    }
}

// Instruments: a column of small meters.
void instruments(QPainter &p, QPointF top, int n, const QColor &c)
{
    for (int i = 0; i < n; ++i) {
        const QRectF r(top.x() - 16, top.y() + i * 22, 32, 18);
        box(p, r, c);
        p.setPen(QPen(c.darker(200), 1));
        p.drawLine(QPointF(r.left() + 5, r.center().y()), QPointF(r.right() - 5, r.center().y()));
    }
}

QImage frame(const QColor &tint)
{
    QImage img(kW, kH, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, kH);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, tint.lighter(125));
    p.fillRect(img.rect(), g);
    return img;
}

// The sketches sit in the lower part of the column, under the option and
// the description.
QImage modePicture(int mode)
{
    const QColor tints[] = {QColor(214, 232, 250), QColor(222, 244, 222), QColor(250, 236, 214)};
    const QColor ink[] = {QColor(60, 110, 180), QColor(50, 140, 70), QColor(190, 120, 40)};
    QImage img = frame(tints[mode]);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor plc(235, 235, 240), dev(245, 245, 245), kv(200, 215, 235);
    const double y = 175;
    // The PLC on the left, the controller in the middle, the instruments
    // on the right.
    box(p, QRectF(12, y - 22, 44, 44), plc);
    p.setPen(QPen(QColor(120, 120, 130), 1));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(18, y - 14 + 8 * i), QPointF(50, y - 14 + 8 * i));
    controller(p, QPointF(100, y), kv);
    instruments(p, QPointF(168, y - 42), 4, dev);
    switch (mode) {
    case 0: // steady reads: the data flows towards the PLC
        arrow(p, QPointF(150, y - 8), QPointF(128, y - 8), ink[0]);
        arrow(p, QPointF(72, y), QPointF(58, y), ink[0]);
        arrow(p, QPointF(150, y + 8), QPointF(128, y + 8), ink[0]);
        break;
    case 1: // reads on a trigger, writes on a change: both ways
        arrow(p, QPointF(58, y - 7), QPointF(72, y - 7), ink[1]);
        arrow(p, QPointF(72, y + 7), QPointF(58, y + 7), ink[1]);
        arrow(p, QPointF(128, y - 7), QPointF(150, y - 7), ink[1]);
        arrow(p, QPointF(150, y + 7), QPointF(128, y + 7), ink[1]);
        break;
    default: { // the older unit swapped for the new one, the ladder kept
        p.setPen(QPen(ink[2], 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(72, y + 34, 56, 30), 4, 4);
        QPainterPath turn;
        turn.moveTo(100, y + 32);
        turn.cubicTo(112, y + 26, 112, y + 24, 100, y + 20);
        p.setPen(QPen(ink[2], 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(turn);
        arrow(p, QPointF(106, y + 24), QPointF(100, y + 20), ink[2]);
        arrow(p, QPointF(58, y), QPointF(72, y), ink[2]);
        arrow(p, QPointF(128, y), QPointF(150, y), ink[2]);
        break;
    }
    }
    return img;
}

// The list icons: a sheet with lines, and a pencil (write) or a
// magnifier (read) over it.
QImage listIcon(bool read)
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(110, 110, 120), 1.2));
    p.setBrush(QColor(252, 252, 252));
    p.drawRect(QRectF(4.5, 2.5, 20, 27));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(8, 8 + 4.5 * i), QPointF(21, 8 + 4.5 * i));
    if (read) {
        p.setPen(QPen(QColor(40, 110, 190), 2.5));
        p.setBrush(QColor(210, 230, 250, 200));
        p.drawEllipse(QPointF(20, 18), 6.5, 6.5);
        p.setPen(QPen(QColor(40, 110, 190), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(25, 23), QPointF(29.5, 28.5));
    } else {
        p.setPen(QPen(QColor(180, 90, 30), 1));
        p.setBrush(QColor(240, 170, 60));
        QPolygonF pencil;
        pencil << QPointF(28, 8) << QPointF(31, 11) << QPointF(17, 25) << QPointF(13, 26) << QPointF(14, 22);
        p.drawPolygon(pencil);
    }
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_screen_pictures <folder>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    bool ok = true;
    for (int mode = 0; mode < 3; ++mode)
        ok = modePicture(mode).save(dir + QStringLiteral("/mode%1.png").arg(mode), "PNG") && ok;
    ok = listIcon(false).save(dir + "/write.gif", "PNG") && ok;
    ok = listIcon(true).save(dir + "/read.gif", "PNG") && ok;
    if (!ok) {
        std::fprintf(stderr, "make_screen_pictures: cannot write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}

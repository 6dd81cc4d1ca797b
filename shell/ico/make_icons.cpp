// Draws the program's own pictures at build time, so no image file is kept
// in the sources: ico/logo.jpg (the logo in the corner of every step screen)
// and ico/splash.bmp (the start-up picture). Usage: make_icons <folder>.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// A stylised signal trace through three nodes: the controller between a PLC
// and its instruments.
void drawMark(QPainter &p, const QRectF &box, const QColor &line, const QColor &node)
{
    const qreal w = box.width(), h = box.height();
    QPainterPath trace;
    trace.moveTo(box.left(), box.top() + h * 0.65);
    trace.lineTo(box.left() + w * 0.25, box.top() + h * 0.65);
    trace.lineTo(box.left() + w * 0.40, box.top() + h * 0.20);
    trace.lineTo(box.left() + w * 0.60, box.top() + h * 0.80);
    trace.lineTo(box.left() + w * 0.75, box.top() + h * 0.35);
    trace.lineTo(box.right(), box.top() + h * 0.35);
    p.setPen(QPen(line, qMax<qreal>(2.0, h / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(trace);
    p.setPen(Qt::NoPen);
    p.setBrush(node);
    const qreal r = qMax<qreal>(2.5, h / 10);
    for (const QPointF c : {QPointF(box.left() + w * 0.25, box.top() + h * 0.65),
                            QPointF(box.left() + w * 0.60, box.top() + h * 0.80),
                            QPointF(box.left() + w * 0.75, box.top() + h * 0.35)})
        p.drawEllipse(c, r, r);
}

QImage logo()
{
    // At most 33 px (500 twips) high: the logo's bottom edge sits 100 twips
    // above the screen's bottom, and the screens end their grids 600 twips
    // above it, so a taller logo lies over a grid's corner.
    QImage img(60, 33, QImage::Format_RGB32);
    img.fill(QColor(255, 255, 255));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 70, 130), 2));
    p.setBrush(QColor(232, 240, 250));
    p.drawRoundedRect(QRectF(1, 1, 58, 31), 5, 5);
    drawMark(p, QRectF(7, 5, 46, 23), QColor(30, 70, 130), QColor(230, 120, 30));
    return img;
}

QImage splash()
{
    QImage img(480, 270, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, img.height());
    sky.setColorAt(0, QColor(24, 52, 98));
    sky.setColorAt(1, QColor(60, 110, 170));
    p.fillRect(img.rect(), sky);
    drawMark(p, QRectF(40, 40, 400, 110), QColor(235, 242, 250), QColor(240, 140, 40));
    QFont f;
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(0, 160, img.width(), 56), Qt::AlignCenter, "Tarnix");
    f.setPixelSize(15);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(210, 225, 245));
    p.drawText(QRectF(0, 212, img.width(), 24), Qt::AlignCenter, "KV4D configuration");
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_icons <folder>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    if (!logo().save(dir + "/logo.jpg", "JPG", 92) || !splash().save(dir + "/splash.bmp", "BMP")) {
        std::fprintf(stderr, "make_icons: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}

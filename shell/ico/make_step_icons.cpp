// Draws the three step-bar icons of the main window at build time:
// ico/gray.ico (a step still to come), ico/green.ico (a step done) and
// ico/orange.ico (the blink of the current step). Usage:
// make_step_icons <folder>.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <cstdio>

namespace {

// A lamp: a round face lit from the upper left, in a dark rim.
QImage lamp(const QColor &colour)
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient face(QPointF(12, 11), 18);
    face.setColorAt(0, colour.lighter(170));
    face.setColorAt(0.6, colour);
    face.setColorAt(1, colour.darker(150));
    p.setPen(QPen(colour.darker(220), 1.5));
    p.setBrush(face);
    p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_step_icons <folder>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    const struct {
        const char *name;
        QColor colour;
    } lamps[] = {{"gray", QColor(150, 150, 150)}, {"green", QColor(40, 170, 70)}, {"orange", QColor(245, 140, 30)}};
    for (const auto &l : lamps) {
        if (!lamp(l.colour).save(dir + "/" + l.name + ".ico", "ICO")) {
            std::fprintf(stderr, "make_step_icons: cannot write %s.ico into %s\n", l.name, argv[1]);
            return 1;
        }
    }
    return 0;
}

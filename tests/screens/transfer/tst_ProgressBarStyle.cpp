// The transfer screens' progress bar: drawn from a kept picture of its
// groove, it must look exactly like a bar in the application's own style,
// at every value, size and state, and follow a change of palette or size.
#include "screens/transfer/ProgressBarStyle.h"

#include <QPalette>
#include <QProgressBar>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// The largest difference of one colour channel between two pictures of one
// size, and how many pixels differ at all.
struct Difference
{
    int most = 0;
    int pixels = 0;
};

Difference compare(const QImage &a, const QImage &b)
{
    Difference d;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            const int m = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            d.most = std::max(d.most, m);
            d.pixels += m > 0 ? 1 : 0;
        }
    return d;
}

// Two bars side by side on one panel, one in the application's style, one
// in ProgressBarStyle, set alike.
struct Pair
{
    QWidget panel;
    QProgressBar *plain;
    QProgressBar *kept;
    std::unique_ptr<ProgressBarStyle> look;

    explicit Pair(QSize size)
        : plain(new QProgressBar(&panel))
        , kept(new QProgressBar(&panel))
        , look(ProgressBarStyle::forApplication())
    {
        panel.resize(size.width() + 20, 2 * size.height() + 30);
        plain->setGeometry(10, 10, size.width(), size.height());
        kept->setGeometry(10, 20 + size.height(), size.width(), size.height());
        for (QProgressBar *b : {plain, kept}) {
            b->setTextVisible(false);
            b->setRange(0, 436);
        }
        if (look)
            kept->setStyle(look.get());
        panel.show();
    }
    ~Pair() { kept->setStyle(nullptr); }

    void set(int value)
    {
        plain->setValue(value);
        kept->setValue(value);
    }
    Difference difference() const
    {
        return compare(plain->grab().toImage(), kept->grab().toImage());
    }
};

} // namespace

class tst_ProgressBarStyle : public QObject
{
    Q_OBJECT

private slots:
    void looksAsTheApplicationStyle_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("the send screen's bar") << QSize(993, 20) << true << false;
        QTest::newRow("short and tall") << QSize(120, 31) << true << false;
        QTest::newRow("disabled") << QSize(400, 20) << false << false;
        QTest::newRow("right to left") << QSize(400, 20) << true << true;
    }
    void looksAsTheApplicationStyle()
    {
        QFETCH(QSize, size);
        QFETCH(bool, enabled);
        QFETCH(bool, rightToLeft);
        Pair pair(size);
        QVERIFY(pair.look);
        pair.panel.setEnabled(enabled);
        pair.panel.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        // Rounding when the kept picture is laid over the panel may move a
        // channel by one step; anything more is a different look.
        for (int value : {0, 1, 100, 218, 435, 436}) {
            pair.set(value);
            const Difference d = pair.difference();
            QVERIFY2(d.most <= 1, qPrintable(QStringLiteral("value %1: a channel differs by %2").arg(value).arg(d.most)));
        }
    }

    void followsAChangeOfPaletteAndSize()
    {
        Pair pair(QSize(300, 20));
        QVERIFY(pair.look);
        pair.set(100);
        QVERIFY(pair.difference().most <= 1);
        QPalette p = pair.panel.palette();
        p.setColor(QPalette::Base, QColor(200, 40, 40));
        p.setColor(QPalette::Window, QColor(30, 90, 160));
        pair.panel.setPalette(p);
        pair.set(150);
        QVERIFY2(pair.difference().most <= 1, "a groove kept from the old palette");
        pair.plain->resize(500, 26);
        pair.kept->resize(500, 26);
        pair.set(200);
        QVERIFY2(pair.difference().most <= 1, "a groove kept from the old size");
    }
};

QTEST_MAIN(tst_ProgressBarStyle)
#include "tst_ProgressBarStyle.moc"

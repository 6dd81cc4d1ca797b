#include "library/gui/ControlName.h"
#include "platform/Twips.h"
#include "shell/contract/mdlMainLayout.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace mdlMain;

class tst_mdlMainLayout : public QObject
{
    Q_OBJECT

    static QPushButton *button(QWidget *screen, int index)
    {
        auto *b = new QPushButton(screen);
        ControlName::setName(b, "Command1", index);
        b->setGeometry(1, 2, 3, 4);
        return b;
    }

private slots:
    void placesTheButtonRowInPixels()
    {
        QWidget screen;
        QMap<int, QPushButton *> b;
        QList<QWidget *> ctrls;
        for (int i : {1, 3, 6, 7, 8, 10})
            ctrls << (b[i] = button(&screen, i));
        QPushButton *big = button(&screen, 13);
        QPushButton *single = button(&screen, -1);
        QPushButton *earlier10 = button(&screen, 10);
        ctrls.prepend(earlier10); // a later button with the same index wins
        ctrls << big << single;
        b[7]->hide();

        arrangeButtonsEx(6000, 10000, ctrls);
        QCOMPARE(b[10]->geometry(), QRect(580, 367, 80, 27));
        QCOMPARE(b[7]->geometry(), QRect(493, 367, 80, 27));
        QCOMPARE(b[6]->geometry(), QRect(233, 367, 80, 27));
        QVERIFY2(b[7]->isHidden(), "the layout never shows a withdrawn button");
        for (QPushButton *untouched : {b[1], b[3], b[8], big, single, earlier10})
            QCOMPARE(untouched->geometry(), QRect(1, 2, 3, 4));

        arrangeButtons(6000, 10000, ctrls);
        QCOMPARE(b[8]->geometry(), QRect(493, 367, 80, 27));
        QCOMPARE(b[1]->geometry(), QRect(407, 367, 80, 27));
        QCOMPARE(b[3]->geometry(), QRect(320, 367, 80, 27));
        QCOMPARE(b[6]->geometry(), QRect(233, 367, 80, 27));
        QCOMPARE(big->geometry(), QRect(1, 2, 3, 4));
    }

    // A caption longer than its slot (another language) widens its button
    // to the left, and the buttons further left make room; those to its
    // right, and any short caption, keep their slots.
    void aLongCaptionWidensItsButtonAndMovesTheOthers()
    {
        QWidget screen;
        QMap<int, QPushButton *> b;
        QList<QWidget *> ctrls;
        for (int i : {6, 7, 10})
            ctrls << (b[i] = button(&screen, i));
        b[7]->setText("F7  A caption much longer than its slot");
        const int wide = b[7]->sizeHint().width();
        QVERIFY(wide > 80);
        arrangeButtonsEx(6000, 10000, ctrls);
        QCOMPARE(b[10]->geometry(), QRect(580, 367, 80, 27));
        QCOMPARE(b[7]->geometry(), QRect(573 - wide, 367, wide, 27));
        QCOMPARE(b[6]->geometry(), QRect(233 - (wide - 80), 367, 80, 27));
    }

    void confirmationRowLeavesAScreenWithoutItsButtonsAlone()
    {
        QWidget screen;
        QList<QWidget *> ctrls{button(&screen, 6), button(&screen, 7), button(&screen, 10)};
        arrangeButtonsEx(6000, 10000, ctrls);
        QList<QRect> before;
        for (QWidget *w : ctrls)
            before << w->geometry();
        arrangeButtons(3000, 4000, ctrls);
        QCOMPARE(ctrls[1]->geometry(), before[1]);
        QCOMPARE(ctrls[2]->geometry(), before[2]);
        // Button 6 is one of its own buttons too (slot 5).
        QCOMPARE(ctrls[0]->geometry(), Twips::toPixels(QRect(4000 - 6500, 2500, 1200, 400)));
    }

    void logoIsLoadedOnceAndSitsBottomLeft()
    {
        QVERIFY2(QFileInfo::exists(logoPath()), qPrintable(logoPath()));
        QWidget screen;
        auto *logo = new QLabel(&screen);
        logo->setObjectName("Logo");
        arrangeButtonsEx(6000, 10000, {logo});
        QVERIFY(!logo->pixmap().isNull());
        const QSize size = logo->size();
        QCOMPARE(size, logo->pixmap().size());
        QCOMPARE(logo->pos(), Twips::toPixels(QPoint(100, 6000 - size.height() * 15 - 100)));

        // A logo that has a picture keeps it.
        QPixmap own(20, 10);
        own.fill(Qt::red);
        logo->setPixmap(own);
        logo->resize(20, 10);
        arrangeButtonsEx(3000, 10000, {logo});
        QCOMPARE(logo->pixmap().size(), QSize(20, 10));
        QCOMPARE(logo->pos(), Twips::toPixels(QPoint(100, 3000 - 150 - 100)));
    }

    void gridsGetTheirFirstCellActive()
    {
        QWidget screen;
        auto *grid = new QTableWidget(5, 4, &screen);
        grid->setObjectName("vaSpread1");
        auto *empty = new QTableWidget(0, 0, &screen);
        grid->setCurrentCell(3, 2);
        arrangeButtonsEx(6000, 10000, {grid, empty});
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(grid->currentColumn(), 0);

        grid->setCurrentCell(4, 3);
        QList<QPair<int, int>> visited;
        connect(grid, &QTableWidget::currentCellChanged, this,
                [&](int r, int c) { visited.append({r, c}); });
        setSpreadAction({grid, empty});
        QCOMPARE(visited, (QList<QPair<int, int>>{{0, 1}, {0, 0}}));
    }

    void smallHelpers()
    {
        QWidget screen;
        QPushButton *b = button(&screen, 10);
        QPushButton *single = button(&screen, -1);
        QCOMPARE(getCtrlIndex(b), QString("10"));
        QCOMPARE(getCtrlIndex(single), QString());
        QCOMPARE(getCtrlIndex(nullptr), QString());

        QTableWidget grid(2, 2);
        grid.setItem(1, 0, new QTableWidgetItem("r2c1"));
        grid.setHorizontalHeaderLabels({"A", "B"});
        QCOMPARE(getSpreadText(&grid, 1, 2), QString("r2c1"));
        QCOMPARE(getSpreadText(&grid, 2, 0), QString("B"));
        QCOMPARE(getSpreadText(&grid, 2, 2), QString());
        QCOMPARE(getSpreadText(&grid, 3, 1), QString());
        QCOMPARE(getSpreadText(&grid, 1, -1), QString());
        QCOMPARE(getSpreadText(b, 1, 1), QString());
    }
};

QTEST_MAIN(tst_mdlMainLayout)
#include "tst_mdlMainLayout.moc"

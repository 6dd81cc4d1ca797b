// The spreadsheet grid: its addressing, list cells, locks, and above all
// which edits raise its signals: the user's, once each, never the code's.
#include "shell/contract/SpreadGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// A grid of 3 columns x 4 rows in a window of its own, active.
struct GridWindow {
    QWidget window;
    SpreadGrid *grid;
    GridWindow()
    {
        grid = new SpreadGrid(&window);
        grid->setMaxCols(3);
        grid->setMaxRows(4);
        grid->resize(400, 200);
        window.resize(420, 220);
        window.show();
    }
    bool activate()
    {
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    QWidget *editor() const
    {
        for (QWidget *w : grid->viewport()->findChildren<QWidget *>())
            if (w->isVisible() && (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)))
                return w;
        return nullptr;
    }
};

// Types text into the current cell as a user does: the first key opens the
// editor, the rest go to it.
void typeInto(SpreadGrid *grid, const QString &text)
{
    grid->setFocus();
    QTest::keyClicks(grid, text.left(1));
    if (text.size() > 1)
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
}

} // namespace

class tst_SpreadGrid : public QObject
{
    Q_OBJECT

private slots:
    void addressingFromOneWithHeaders()
    {
        SpreadGrid g;
        g.setMaxCols(2);
        g.setMaxRows(3);
        g.setText(2, 3, "x");
        g.setText(1, 0, "Head");
        g.setText(0, 2, "Row2");
        QCOMPARE(g.text(2, 3), QString("x"));
        QCOMPARE(g.item(2, 1)->text(), QString("x"));
        QCOMPARE(g.text(1, 0), QString("Head"));
        QCOMPARE(g.text(0, 2), QString("Row2"));
        // Outside the grid: nothing written, nothing read.
        g.setText(3, 1, "out");
        g.setText(1, 4, "out");
        QCOMPARE(g.text(3, 1), QString());
        QCOMPARE(g.columnCount(), 2);
        QCOMPARE(g.rowCount(), 3);
        g.setActiveCell(2, 3);
        QCOMPARE(g.activeCol(), 2);
        QCOMPARE(g.activeRow(), 3);
        g.setActiveCell(9, 9);
        QCOMPARE(g.activeRow(), 3);
        g.setColWidth(1, 77);
        QCOMPARE(g.colWidth(1), 77);
        g.setRowHeightOf(2, 31);
        QCOMPARE(g.rowHeight(2), 31);
        g.setRedraw(false);
        QVERIFY(!g.redraw());
        g.setRedraw(true);
    }

    void listCells()
    {
        SpreadGrid g;
        g.setMaxCols(1);
        g.setMaxRows(1);
        g.setListCell(1, 1, "1台\t2台\t3台");
        QVERIFY(g.isListCell(1, 1));
        QCOMPARE(g.listItems(1, 1), (QStringList{"1台", "2台", "3台"}));
        QCOMPARE(g.listIndex(1, 1), -1);
        QCOMPARE(g.text(1, 1), QString());
        g.setListIndex(1, 1, 1);
        QCOMPARE(g.text(1, 1), QString("2台"));
        g.setText(1, 1, "3台");
        QCOMPARE(g.listIndex(1, 1), 2);
        // A text the list lacks chooses nothing; so does an index beyond it.
        g.setText(1, 1, "9台");
        QCOMPARE(g.listIndex(1, 1), -1);
        g.setListIndex(1, 1, 3);
        QCOMPARE(g.listIndex(1, 1), -1);
        g.setListCell(1, 1, "");
        QCOMPARE(g.listItems(1, 1), QStringList());
        g.setTextCell(1, 1);
        QVERIFY(!g.isListCell(1, 1));
    }

    void blocksLockAndColour()
    {
        SpreadGrid g;
        g.setMaxCols(3);
        g.setMaxRows(3);
        QVERIFY(!g.isLocked(2, 2));
        g.setLocked(1, 1, -1, -1, true);
        g.setLocked(3, 3, 3, 3, false);
        QVERIFY(g.isLocked(1, 1));
        QVERIFY(g.isLocked(2, 3));
        QVERIFY(!g.isLocked(3, 3));
        g.setBlockColor(2, 1, 2, -1, QColor(128, 128, 128));
        QCOMPARE(g.backColor(2, 3), QColor(128, 128, 128));
        QVERIFY(!g.backColor(1, 3).isValid());
        g.setBlockColor(2, 1, 2, -1, QColor());
        QVERIFY(!g.backColor(2, 3).isValid());
    }

    void codeWritesRaiseNothing()
    {
        SpreadGrid g;
        g.setMaxCols(2);
        g.setMaxRows(2);
        QSignalSpy changed(&g, &SpreadGrid::changed);
        QSignalSpy chosen(&g, &SpreadGrid::listChoice);
        g.setText(1, 1, "a");
        g.setText(1, 1, "b");
        g.setListCell(2, 1, "x\ty");
        g.setListIndex(2, 1, 1);
        g.setText(2, 1, "x");
        g.setLocked(1, 1, 2, 2, true);
        g.setBlockColor(1, 1, 2, 2, Qt::red);
        g.setMaxRows(3);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(chosen.count(), 0);
    }

    void typingRaisesOneChange()
    {
        GridWindow w;
        QVERIFY(w.activate());
        w.grid->setText(2, 3, "old");
        QSignalSpy changed(w.grid, &SpreadGrid::changed);
        w.grid->setActiveCell(2, 3);
        typeInto(w.grid, "40000");
        QVERIFY(w.grid->isEditing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Enter commits from the event loop.
        QTRY_VERIFY(!w.grid->isEditing());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first(), (QList<QVariant>{2, 3}));
        QCOMPARE(w.grid->text(2, 3), QString("40000"));
        // A handler rewriting the cell starts nothing.
        w.grid->setText(2, 3, "32000");
        QCOMPARE(changed.count(), 1);
    }

    void theSameTextAgainIsNoChange()
    {
        GridWindow w;
        QVERIFY(w.activate());
        w.grid->setText(1, 1, "5");
        QSignalSpy changed(w.grid, &SpreadGrid::changed);
        w.grid->setActiveCell(1, 1);
        typeInto(w.grid, "5");
        QVERIFY(w.grid->isEditing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!w.grid->isEditing());
        QCOMPARE(changed.count(), 0);
    }

    void aListPickRaisesOneChoice()
    {
        GridWindow w;
        QVERIFY(w.activate());
        w.grid->setListCell(3, 1, "1台\t2台\t3台");
        w.grid->setListIndex(3, 1, 0);
        QSignalSpy chosen(w.grid, &SpreadGrid::listChoice);
        QSignalSpy changed(w.grid, &SpreadGrid::changed);
        w.grid->setActiveCell(3, 1);
        w.grid->editItem(w.grid->item(0, 2));
        auto *combo = qobject_cast<QComboBox *>(w.editor());
        QVERIFY(combo);
        QVERIFY(!combo->isEditable());
        QCOMPARE(combo->currentIndex(), 0);
        combo->setCurrentIndex(2);
        emit combo->activated(2);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first(), (QList<QVariant>{3, 1}));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(w.grid->listIndex(3, 1), 2);
        QCOMPARE(w.grid->text(3, 1), QString("3台"));
        // The editor closed with the pick; leaving the cell adds nothing.
        w.grid->setActiveCell(1, 1);
        QTest::qWait(10);
        QCOMPARE(chosen.count(), 1);
    }

    void lockedCellsOpenNoEditor()
    {
        GridWindow w;
        QVERIFY(w.activate());
        w.grid->setText(1, 2, "fixed");
        w.grid->setLocked(1, 2, 1, 2, true);
        w.grid->setActiveCell(1, 2);
        w.grid->setFocus();
        QTest::keyClicks(w.grid, "9");
        QVERIFY(!w.editor());
        QCOMPARE(w.grid->text(1, 2), QString("fixed"));
    }

    void f2OpensNoEditorAndGoesOn()
    {
        GridWindow w;
        QVERIFY(w.activate());
        // What the grid leaves of a key reaches its window.
        struct Recorder : QObject {
            QList<int> keys;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::KeyPress)
                    keys << static_cast<QKeyEvent *>(e)->key();
                return false;
            }
        } rec;
        w.window.installEventFilter(&rec);
        w.grid->setText(1, 1, "v");
        w.grid->setActiveCell(1, 1);
        w.grid->setFocus();
        QTest::keyClick(w.grid, Qt::Key_F2);
        QVERIFY(!w.editor());
        QVERIFY(!w.grid->isEditing());
        QVERIFY(rec.keys.contains(Qt::Key_F2));
    }

    void aPendingEditIsCommittedOnRequest()
    {
        GridWindow w;
        QVERIFY(w.activate());
        QSignalSpy changed(w.grid, &SpreadGrid::changed);
        w.grid->setActiveCell(1, 4);
        typeInto(w.grid, "abc");
        QVERIFY(w.grid->isEditing());
        w.grid->commitPendingEdit();
        QVERIFY(!w.grid->isEditing());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(w.grid->text(1, 4), QString("abc"));
        // Nothing left to commit.
        w.grid->commitPendingEdit();
        QTest::qWait(10);
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_MAIN(tst_SpreadGrid)
#include "tst_SpreadGrid.moc"

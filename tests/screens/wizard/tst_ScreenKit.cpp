// What every screen gets from the kit: a function key runs its button's
// handler after the pending edit is committed, entry fields commit on focus
// loss and on Enter, and a key without a button does nothing.
#include "shell/contract/SpreadGrid.h"
#include "shell/contract/StepScreen.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A screen with one entry field, one grid and the keys 1 and 7: each key's
// handler records what the settings held when it ran.
class KitScreen : public StepScreen
{
public:
    explicit KitScreen(QWidget *parent) : StepScreen("uscKit", parent)
    {
        field = addControl(new QLineEdit(this), "Text2", 0);
        field->move(10, 10);
        grid = addControl(new SpreadGrid(this), "vaSpread1");
        grid->setMaxCols(1);
        grid->setMaxRows(1);
        grid->setGeometry(10, 50, 200, 100);
        other = addControl(new QLineEdit(this), "Text2", 1);
        other->move(10, 170);
        next = addControl(new QPushButton("F7", this), "Command1", 7);
        send = addControl(new QPushButton("F1", this), "Command1", 1);
        send->move(100, 200);
        addEntryField(field, [this] {
            ++commits;
            stored = field->text().trimmed();
            field->setText(stored);
        });
        connect(grid, &SpreadGrid::changed, this, [this] { gridStored = grid->text(1, 1); });
        setFunctionKey(7, next, [this] { seen << "next:" + stored + "/" + gridStored; });
        setFunctionKey(1, send, [this] { seen << "send"; }, KeyPolicy::EvenWhenDisabled);
    }
    qint32 StepNo() const override { return 2; }
    QString StepName() const override { return QString(); }

    QLineEdit *field, *other;
    SpreadGrid *grid;
    QPushButton *next, *send;
    QString stored, gridStored;
    QStringList seen;
    int commits = 0;
};

} // namespace

class tst_ScreenKit : public QObject
{
    Q_OBJECT

    // The screen sits in a window, as in the main window's panel.
    std::unique_ptr<QWidget> host;
    KitScreen *s = nullptr;

private slots:
    void init()
    {
        host = std::make_unique<QWidget>();
        host->resize(320, 280);
        s = new KitScreen(host.get());
        s->resize(300, 260);
        host->show();
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
    }
    void cleanup() { host.reset(); }

    void aKeyRightAfterTypingActsOnWhatWasTyped()
    {
        s->field->setFocus();
        QTest::keyClicks(s->field, " 123");
        QTest::keyClick(s->field, Qt::Key_F7);
        QCOMPARE(s->seen, QStringList{"next:123/"});
        QCOMPARE(s->commits, 1);
        // The field keeps the focus; leaving it now commits nothing new.
        s->other->setFocus();
        QCOMPARE(s->commits, 1);
    }

    void anOpenGridEditorIsCommittedBeforeTheKey()
    {
        s->grid->setActiveCell(1, 1);
        s->grid->setFocus();
        QTest::keyClicks(s->grid, "7");
        QTest::keyClicks(QApplication::focusWidget(), "7");
        QVERIFY(s->grid->isEditing());
        QWidget *editor = QApplication::focusWidget();
        QTest::keyClick(editor, Qt::Key_F7);
        QCOMPARE(s->seen, QStringList{"next:/77"});
        QVERIFY(!s->grid->isEditing());
    }

    void aDisabledButtonsKeyDoesNothingUnlessMappedToRun()
    {
        s->next->setEnabled(false);
        s->send->setEnabled(false);
        QTest::keyClick(s, Qt::Key_F7);
        QCOMPARE(s->seen, QStringList());
        QTest::keyClick(s, Qt::Key_F1);
        QCOMPARE(s->seen, QStringList{"send"});
        // Keys without a button do nothing.
        for (int k : {2, 3, 5, 6, 8, 10})
            QVERIFY(!s->pressFunctionKey(k));
        QCOMPARE(s->seen, QStringList{"send"});
    }

    void entryFieldsCommitOnEnterAndFocusLoss()
    {
        s->field->setFocus();
        QTest::keyClicks(s->field, "5 ");
        QTest::keyClick(s->field, Qt::Key_Return);
        QCOMPARE(s->stored, QString("5"));
        QCOMPARE(s->commits, 1);
        // Enter commits even an untouched field; focus loss only an edited one.
        QTest::keyClick(s->field, Qt::Key_Return);
        QCOMPARE(s->commits, 2);
        s->other->setFocus();
        QCOMPARE(s->commits, 2);
        s->field->setFocus();
        QTest::keyClicks(s->field, "9");
        s->other->setFocus();
        QCOMPARE(s->commits, 3);
    }

    void gainingTheFocusSelectsTheWholeText()
    {
        s->field->setText("1234");
        s->field->setCursorPosition(2);
        s->field->setFocus();
        QTRY_COMPARE(s->field->selectedText(), QString("1234"));
    }

    // A screen put away (a file opened over it) keeps what it was not told
    // to commit.
    void aHiddenScreenCommitsNothingOnFocusLoss()
    {
        s->field->setFocus();
        QTest::keyClicks(s->field, "42");
        s->hide();
        QCOMPARE(s->commits, 0);
        QCOMPARE(s->stored, QString());
    }
};

QTEST_MAIN(tst_ScreenKit)
#include "tst_ScreenKit.moc"

// The members every step screen shares: function keys, the control table,
// dropped files, the logo, and the language file applied to a screen.
#include "StepScreenFixtures.h"
#include "library/clsINI.h"
#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"
#include "support/FileBytes.h"
#include "support/FreshLibrary.h"
#include "support/TempHome.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

namespace {

// Receives what the screen leaves of a key event.
class KeyRecorder : public QWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override { keys << e->key(); }
};

enum class Kind { Plain, Start, Confirmation };

ButtonScreen *makeScreen(Kind kind, QWidget *parent)
{
    switch (kind) {
    case Kind::Plain: {
        auto *s = new ButtonScreen("uscPlain", 2, {6, 7, 10}, parent);
        s->mapStandardKeys();
        return s;
    }
    case Kind::Start: {
        // The start screen has no way back, even with a button 6 on it.
        auto *s = new ButtonScreen("uscStart", 0, {6, 7, 10}, parent);
        s->mapStandardKeys(false);
        return s;
    }
    case Kind::Confirmation: {
        auto *s = new ButtonScreen("uscConf", 6, {1, 3, 6, 8, 10}, parent);
        s->mapStandardKeys();
        for (int k : {1, 3, 8})
            s->setFunctionKey(k, s->button(k));
        return s;
    }
    }
    return nullptr;
}

QString langFilePath()
{
    clsINI ini;
    return gLib().openLangFile(ini);
}

// Every "key=value" of a section, in file order.
QStringList sectionLines(const QString &section)
{
    clsINI ini;
    gLib().openLangFile(ini);
    QStringList lines;
    ini.enumSectionString(section, lines);
    return lines;
}

QStringList sectionsOf(const QByteArray &file)
{
    QStringList out;
    for (const QByteArray &line : file.split('\n'))
        if (line.startsWith('['))
            out << QString::fromLatin1(line.trimmed());
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class StepScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FreshLibrary> fresh;

private slots:
    void init() { fresh = std::make_unique<FreshLibrary>(); }
    void cleanup() { fresh.reset(); }

    void functionKeys_data();
    void functionKeys();
    void keyReachesScreenFromChildAndGoesOn();
    void withdrawnButtonIsNotPressed_data();
    void withdrawnButtonIsNotPressed();
    void controlTableKeys();
    void droppedFiles_data();
    void droppedFiles();
    void dropOnOtherSurfacesIsNotTaken();
    void logoOpensVersionBox();
    void resizeLaysOutTheButtonRow();
    void translateWritesExactlyTheKeys();
    void secondTranslateChangesNothing_data();
    void secondTranslateChangesNothing();
    void gridAndTabKeys_data();
    void gridAndTabKeys();
    void fileValuesReplaceProperties();
};

void StepScreenTest::functionKeys_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");  // -1: nothing raised

    const int none = Qt::NoModifier;
    QTest::newRow("F6 back") << Kind::Plain << int(Qt::Key_F6) << none << 6;
    QTest::newRow("F7 next") << Kind::Plain << int(Qt::Key_F7) << none << 7;
    QTest::newRow("F10 exit") << Kind::Plain << int(Qt::Key_F10) << none << 10;
    QTest::newRow("Shift+F7") << Kind::Plain << int(Qt::Key_F7) << int(Qt::ShiftModifier) << 7;
    QTest::newRow("Ctrl+F6") << Kind::Plain << int(Qt::Key_F6) << int(Qt::ControlModifier) << 6;
    QTest::newRow("Alt+Shift+F10") << Kind::Plain << int(Qt::Key_F10) << int(Qt::AltModifier | Qt::ShiftModifier) << 10;
    for (int k : {1, 2, 3, 4, 5, 8, 9, 11, 12})
        QTest::addRow("F%d unmapped", k) << Kind::Plain << int(Qt::Key_F1 + k - 1) << none << -1;
    QTest::newRow("letter") << Kind::Plain << int(Qt::Key_A) << none << -1;
    QTest::newRow("Return") << Kind::Plain << int(Qt::Key_Return) << none << -1;
    QTest::newRow("start: F6 does nothing") << Kind::Start << int(Qt::Key_F6) << none << -1;
    QTest::newRow("start: F7") << Kind::Start << int(Qt::Key_F7) << none << 7;
    QTest::newRow("start: F10") << Kind::Start << int(Qt::Key_F10) << none << 10;
    QTest::newRow("confirmation: F1 send") << Kind::Confirmation << int(Qt::Key_F1) << none << 1;
    QTest::newRow("confirmation: Shift+F1") << Kind::Confirmation << int(Qt::Key_F1) << int(Qt::ShiftModifier) << 1;
    QTest::newRow("confirmation: F3 export") << Kind::Confirmation << int(Qt::Key_F3) << none << 3;
    QTest::newRow("confirmation: F8 save") << Kind::Confirmation << int(Qt::Key_F8) << none << 8;
    QTest::newRow("confirmation: F6") << Kind::Confirmation << int(Qt::Key_F6) << none << 6;
    QTest::newRow("confirmation: F7 does nothing") << Kind::Confirmation << int(Qt::Key_F7) << none << -1;
}

void StepScreenTest::functionKeys()
{
    QFETCH(Kind, kind);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, code);

    std::unique_ptr<ButtonScreen> s(makeScreen(kind, nullptr));
    QSignalSpy spy(s.get(), &StepScreen::ToNextPage);
    QTest::keyClick(s.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (code < 0) {
        QCOMPARE(spy.count(), 0);
    } else {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), code);
    }
}

void StepScreenTest::keyReachesScreenFromChildAndGoesOn()
{
    KeyRecorder outer;
    auto *s = makeScreen(Kind::Plain, &outer);
    auto *edit = new QLineEdit(s);
    QSignalSpy spy(s, &StepScreen::ToNextPage);

    // Pressed while a control of the screen has the focus.
    QTest::keyClick(edit, Qt::Key_F7);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 7);
    // The key is not used up: the window around the screen still gets it,
    // mapped or not.
    QTest::keyClick(s->button(6), Qt::Key_F9);
    QCOMPARE(outer.keys, (QList<int>{Qt::Key_F7, Qt::Key_F9}));
    QCOMPARE(spy.count(), 1);
}

void StepScreenTest::withdrawnButtonIsNotPressed_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("pressed");
    QTest::newRow("enabled and visible") << "enabled" << true;
    QTest::newRow("disabled") << "disabled" << false;
    QTest::newRow("hidden") << "hidden" << false;
    QTest::newRow("hidden and disabled") << "both" << false;
}

void StepScreenTest::withdrawnButtonIsNotPressed()
{
    QFETCH(QString, state);
    QFETCH(bool, pressed);

    std::unique_ptr<ButtonScreen> s(makeScreen(Kind::Confirmation, nullptr));
    s->show();
    QPushButton *send = s->button(1);
    send->setEnabled(state == "enabled" || state == "hidden");
    send->setVisible(state == "enabled" || state == "disabled");
    QSignalSpy spy(s.get(), &StepScreen::ToNextPage);
    QSignalSpy clicks(send, &QPushButton::clicked);

    QTest::keyClick(s.get(), Qt::Key_F1);
    QCOMPARE(clicks.count(), pressed ? 1 : 0);
    QCOMPARE(spy.count(), pressed ? 1 : 0);
    QCOMPARE(s->pressFunctionKey(1), pressed);
}

void StepScreenTest::controlTableKeys()
{
    ButtonScreen s("uscKeys", 1, {});
    auto *ten = new QPushButton(&s);
    auto *eleven = new QPushButton(&s);
    auto *frame = new QGroupBox(&s);
    QCOMPARE(s.addControl(ten, "Command1", 10), ten);
    s.addControl(eleven, "Command11", 0);  // the same joined key as Command1(10)
    s.addControl(frame, "Frame1");

    // The first control keeps a key that two of them join to.
    QCOMPARE(s.controls(), (QList<QWidget *>{ten, frame}));
    QCOMPARE(s.control("Command1", 10), ten);
    QCOMPARE(s.control("Command11", 0), ten);
    // A control outside an array is keyed by its bare name.
    QCOMPARE(s.control("Frame1"), frame);
    QCOMPARE(s.control("Frame1", 0), nullptr);
    // Both are still designed controls (the language file sees both).
    QCOMPARE(s.designedControls(), (QList<QObject *>{ten, eleven, frame}));
}

void StepScreenTest::droppedFiles_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withOwner");
    QTest::addColumn<QStringList>("handedOver");

    const QUrl a = QUrl::fromLocalFile("/data/plant a.k4N");
    const QUrl b = QUrl::fromLocalFile("/data/b.k4S");
    const QUrl web("https://example.org/c.k4N");
    QTest::newRow("one file") << QList<QUrl>{a} << QString() << true << QStringList{"/data/plant a.k4N"};
    QTest::newRow("several files: the first") << QList<QUrl>{a, b} << QString() << true
                                              << QStringList{"/data/plant a.k4N"};
    QTest::newRow("text") << QList<QUrl>{} << "some text" << true << QStringList{};
    QTest::newRow("web address first") << QList<QUrl>{web, a} << QString() << true << QStringList{};
    QTest::newRow("no owner yet") << QList<QUrl>{a} << QString() << false << QStringList{};
}

void StepScreenTest::droppedFiles()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    QFETCH(bool, withOwner);
    QFETCH(QStringList, handedOver);

    FakeOwner owner;
    std::unique_ptr<ButtonScreen> s(makeScreen(Kind::Plain, nullptr));
    auto *grid = s->addControl(new QTableWidget(2, 2, s.get()), "vaSpread1");
    s->acceptFileDrops(s.get());
    s->acceptFileDrops(grid);
    if (withOwner)
        s->OwnerForm = &owner;

    // The screen itself and a grid (whose drops arrive on its viewport).
    for (QWidget *target : {static_cast<QWidget *>(s.get()), grid->viewport()}) {
        owner.commands.clear();
        QMimeData mime;
        if (!urls.isEmpty())
            mime.setUrls(urls);
        if (!text.isEmpty())
            mime.setText(text);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        const bool fileFirst = !urls.isEmpty() && urls.first().isLocalFile();
        QCOMPARE(enter.isAccepted(), fileFirst);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        QCOMPARE(owner.commands, handedOver);
    }
    // The same choice when the file list is handed over directly.
    owner.commands.clear();
    QCOMPARE(s->handOverDroppedFiles(urls), !handedOver.isEmpty());
    QCOMPARE(owner.commands, handedOver);
}

void StepScreenTest::dropOnOtherSurfacesIsNotTaken()
{
    FakeOwner owner;
    std::unique_ptr<ButtonScreen> s(makeScreen(Kind::Plain, nullptr));
    s->OwnerForm = &owner;
    // A screen that takes no drops (the start screen, the list editor, the
    // transfer screens) never hands a file over.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/data/a.k4N")});
    for (QWidget *target : {static_cast<QWidget *>(s.get()), static_cast<QWidget *>(s->button(7))}) {
        QVERIFY(!target->acceptDrops());
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QVERIFY(!enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    }
    QVERIFY(owner.commands.isEmpty());
}

void StepScreenTest::logoOpensVersionBox()
{
    FakeOwner owner;
    ButtonScreen s("uscLogo", 1, {6, 7, 10});
    auto *logo = s.addControl(new QLabel(&s), "Logo");
    logo->resize(40, 40);
    s.show();

    QTest::mouseClick(logo, Qt::LeftButton);  // no owner yet: nothing
    s.OwnerForm = &owner;
    QTest::mouseClick(logo, Qt::LeftButton);
    QTest::mouseClick(logo, Qt::RightButton);
    QTest::mouseClick(s.button(7), Qt::LeftButton);
    QCOMPARE(owner.versionBoxes, 1);
}

void StepScreenTest::resizeLaysOutTheButtonRow()
{
    ButtonScreen s("uscRow", 2, {6, 7, 10});
    s.resize(1000, 600);  // 15000 x 9000 twips
    s.show();
    // 1200 x 400 twips, 500 above the bottom; lefts width - 6500, - 2600, - 1300.
    QCOMPARE(s.button(10)->geometry(), QRect(913, 567, 80, 27));
    QCOMPARE(s.button(7)->geometry(), QRect(827, 567, 80, 27));
    QCOMPARE(s.button(6)->geometry(), QRect(567, 567, 80, 27));
    s.resize(800, 600);
    QCOMPARE(s.button(10)->geometry().left(), 713);
}

// What an empty language file holds after one translate with the plain
// rules, section by section, in the order the keys were added.
void StepScreenTest::translateWritesExactlyTheKeys()
{
    LanguageScreen s({});
    clsINI ini;
    gLib().openLangFile(ini);
    s.translate(ini);

    const QStringList controlsWithFont{"Command1-6", "Command1-7", "Label1-0", "Text1-0", "Option1-0",
                                       "Option1-1", "Frame1-0", "vaSpread1-2", "vaSpread3-0", "TabStrip1-0",
                                       "Logo-0", "Text2-0"};
    QStringList font{"uscTest=Test Sans"}, size{"uscTest=9"}, charset, tips;
    for (const QString &c : controlsWithFont) {
        font << "uscTest-0-" + c + "=Test Sans";
        size << "uscTest-0-" + c + "=9";
        charset << "uscTest-0-" + c + "=128";
        tips << "uscTest-0-" + c + "=" + (c == "Text1-0" ? "Enter" : "");
    }
    QCOMPARE(sectionLines("Font"), font);
    QCOMPARE(sectionLines("FontSize"), size);
    QCOMPARE(sectionLines("FontCharSet"), charset);
    QCOMPARE(sectionLines("ToolTipText"), tips);
    QCOMPARE(sectionLines("Caption"),
             (QStringList{QString::fromUtf8("uscTest-0-Command1-6=F6  戻る"), "uscTest-0-Command1-7=F7  Next",
                          "uscTest-0-Label1-0=Title", "uscTest-0-Option1-0=One", "uscTest-0-Option1-1=Two",
                          "uscTest-0-Frame1-0=Group"}));
    // A multi-line text stays on its one line in the file.
    QCOMPARE(sectionLines("Text"), (QStringList{"uscTest-0-Text1-0=abc", "uscTest-0-Text2-0=line1vbCrLfline2"}));
    // The screen itself has no caption, text, character set or tool tip; a
    // timer has none of the keys; without the grid step no header is read.
    QCOMPARE(sectionsOf(readAll(langFilePath())),
             (QStringList{"[Font]", "[FontSize]", "[Caption]", "[FontCharSet]", "[ToolTipText]", "[Text]"}));
    // Nothing on the screen changed.
    QCOMPARE(s.label->text(), QString("Title"));
    QCOMPARE(s.log->toPlainText(), QString("line1\nline2"));
}

void StepScreenTest::secondTranslateChangesNothing_data()
{
    QTest::addColumn<bool>("grid");
    QTest::addColumn<bool>("index");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<bool>("tabs");
    QTest::newRow("plain") << false << false << false << false;
    QTest::newRow("list editor") << true << false << false << false;
    QTest::newRow("confirmation with tabs") << true << true << true << true;
}

void StepScreenTest::secondTranslateChangesNothing()
{
    QFETCH(bool, grid);
    QFETCH(bool, index);
    QFETCH(bool, rows);
    QFETCH(bool, tabs);
    StepScreen::TranslateRules rules;
    rules.gridHeaders = grid;
    rules.gridKeyIndex = index;
    rules.gridRowLabels = rows;
    rules.tabCaptions = tabs;

    LanguageScreen s(rules);
    clsINI ini;
    const QString path = gLib().openLangFile(ini);
    s.translate(ini);
    const QByteArray first = readAll(path);
    QVERIFY(!first.isEmpty());
    s.translate(ini);
    QCOMPARE(readAll(path), first);
    // And a fresh screen applying the file shows what the first one had.
    LanguageScreen again(rules);
    again.translate(ini);
    QCOMPARE(readAll(path), first);
    QCOMPARE(again.log->toPlainText(), QString("line1\nline2"));
    QCOMPARE(again.grid->horizontalHeaderItem(0)->text(), QString("A"));
}

void StepScreenTest::gridAndTabKeys_data()
{
    QTest::addColumn<bool>("index");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<bool>("tabs");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("caption");  // keys expected among the captions

    // Column 0 is the row-header column; a header without a text of its own
    // reads as its number.
    QTest::newRow("headers without index")
        << false << false << false
        << QStringList{"uscTest-vaSpread1-Col0=", "uscTest-vaSpread1-Col1=A", "uscTest-vaSpread1-Col2=B",
                       "uscTest-vaSpread1-Col3=C", "uscTest-vaSpread3-Col0=", "uscTest-vaSpread3-Col1=P"}
        << QStringList{};
    // Row labels come from column 1 from row 0 on (so the column-1 header
    // cell is read twice), and never on vaSpread3.
    QTest::newRow("index, row labels and tabs")
        << true << true << true
        << QStringList{"uscTest-vaSpread1-2-Col0=",       "uscTest-vaSpread1-2-Col1=A",
                       "uscTest-vaSpread1-2-Col2=B",      "uscTest-vaSpread1-2-Col3=C",
                       "uscTest-vaSpread1-2-Col1-Row0=A", "uscTest-vaSpread1-2-Col1-Row1=",
                       "uscTest-vaSpread1-2-Col1-Row2=",  "uscTest-vaSpread3-0-Col0=",
                       "uscTest-vaSpread3-0-Col1=P"}
        << QStringList{"uscTest-0-TabStrip1-0-Tab1=Common", "uscTest-0-TabStrip1-0-Tab2=R"};
}

void StepScreenTest::gridAndTabKeys()
{
    QFETCH(bool, index);
    QFETCH(bool, rows);
    QFETCH(bool, tabs);
    QFETCH(QStringList, header);
    QFETCH(QStringList, caption);
    StepScreen::TranslateRules rules;
    rules.gridHeaders = true;
    rules.gridKeyIndex = index;
    rules.gridRowLabels = rows;
    rules.tabCaptions = tabs;

    LanguageScreen s(rules);
    clsINI ini;
    gLib().openLangFile(ini);
    s.translate(ini);
    QCOMPARE(sectionLines("Header"), header);
    const QStringList captions = sectionLines("Caption");
    for (const QString &c : caption)
        QVERIFY2(captions.contains(c), qPrintable(c));
    QCOMPARE(captions.filter("TabStrip1").size(), caption.size());
    // The grid's own font keys (screen & "-" & grid) come with the headers.
    QVERIFY(sectionLines("Font").contains("uscTest-vaSpread1=Test Sans"));
    QVERIFY(sectionLines("FontSize").contains("uscTest-vaSpread3=9"));
}

void StepScreenTest::fileValuesReplaceProperties()
{
    clsINI ini;
    const QString path = gLib().openLangFile(ini);
    QVERIFY(writeAll(path, "[Caption]\r\n"
                           "uscTest-0-Command1-7=Weiter\r\n"
                           "uscTest-0-Label1-0=vbBlank\r\n"
                           "uscTest-0-TabStrip1-0-Tab2=\x93\xc7\r\n"  // 読 in cp932
                           "[Text]\r\n"
                           "uscTest-0-Text1-0=xyz\r\n"
                           "uscTest-0-Text2-0=onevbCrLftwo\r\n"
                           "[FontSize]\r\n"
                           "uscTest-0-Command1-7=12\r\n"
                           "uscTest-0-Label1-0=large\r\n"
                           "[ToolTipText]\r\n"
                           "uscTest-0-Logo-0=About\r\n"
                           "[Header]\r\n"
                           "uscTest-vaSpread1-2-Col2=Name\r\n"));
    StepScreen::TranslateRules rules;
    rules.gridHeaders = rules.gridKeyIndex = rules.tabCaptions = true;
    LanguageScreen s(rules);
    s.translate(ini);

    auto *next = qobject_cast<QPushButton *>(s.control("Command1", 7));
    QCOMPARE(next->text(), QString("Weiter"));
    QCOMPARE(next->font().pointSizeF(), 12.0);
    QCOMPARE(s.label->text(), QString());  // "vbBlank" is an intended empty text
    QCOMPARE(s.label->font().pointSizeF(), 9.0);  // not a number: as it was
    QCOMPARE(s.text->text(), QString("xyz"));
    QCOMPARE(s.log->toPlainText(), QString("one\ntwo"));
    QCOMPARE(s.tabs->tabText(1), QString::fromUtf8("読"));
    QCOMPARE(s.control("Logo")->toolTip(), QString("About"));
    QCOMPARE(s.grid->horizontalHeaderItem(1)->text(), QString("Name"));
}

QTEST_MAIN(StepScreenTest)
#include "tst_StepScreen.moc"

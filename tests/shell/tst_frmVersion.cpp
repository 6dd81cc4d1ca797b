// The about box: what it shows, the language switch and the data-folder
// reset, on the main window with stand-in screens, and during a real send
// to the simulated device.
#include "MainHarness.h"
#include "ScriptedMessages.h"
#include "StandInData.h"
#include "StartedMainFixture.h"
#include "library/clsINI.h"
#include "library/mdlGlobals.h"
#include "platform/Codepage.h"
#include "screens/transfer/uscSend.h"
#include "shell/frmVersion.h"
#include "support/FileBytes.h"
#include "support/TempHome.h"

#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

namespace {

using LS = frmVersion::LangSwitch;

// The lines of the send's traffic window that went out.
int sentFrames(const uscSend &s) { return s.Text1->toPlainText().split('\n').filter(QRegularExpression("^\\[S\\]:")).size(); }

} // namespace

class FrmVersionTest : public QObject, StartedMainFixture
{
    Q_OBJECT

    QString lang() const { return mdlMain::getLangFolder(); }

private slots:
    void init() { QVERIFY(startMain()); }
    void cleanup()
    {
        QVERIFY(stopMain([] { mdlMain::setProgramFolder(QString()); }));
    }

    void showsTheVersions();
    void theVersionLineIsTheProgramsOwn();
    void languageSwitchTable_data();
    void languageSwitchTable();
    void aDropOnTheLabelSwitches_data();
    void aDropOnTheLabelSwitches();
    void resetAsksAndTells_data();
    void resetAsksAndTells();
    void duringASendNothingRestartsOrResets();
};

void FrmVersionTest::showsTheVersions()
{
    QVERIFY(writeAll(mdlMain::getDataFolder() + "/Version.txt", "V1.10\r\n" + Codepage::toAnsi("機器データ") + "\r\n"));
    QVERIFY(writeAll(mdlMain::getUserDataFolder() + "/Data_c/Version.txt", "V2.00\r\n"));
    // Data_ref has none.
    frmVersion box(&h->main);
    QCOMPARE(box.versionLine(), "Version " + mdlMain::getAppVersion());
    const QString no = gLib().tranStr("No version information.");
    QCOMPARE(box.dataVersions(), "[DeviceDataInfo]\nV1.10\n" + QString::fromUtf8("機器データ") +
                                     "\n\n[CompatibleDataInfo]\nV2.00\n\n[RefferenceDataInfo]\n" + no + "\n");
    // Translated like every window: its designed texts are in the file now.
    clsINI ini;
    gLib().openLangFile(ini);
    QCOMPARE(ini.getIniData("Caption", "frmVersion", "", true), QString("KV4 Config Tool Version"));
    QCOMPARE(ini.getIniData("Caption", "frmVersion-Command1-1", "", true), QString("InitDataFolder"));
    QCOMPARE(ini.getIniData("Caption", "frmVersion-Label1-0", "", true), QString("KV4 Configuration Tool"));
}

void FrmVersionTest::theVersionLineIsTheProgramsOwn()
{
    // A Japanese file made by an older version; an English one without
    // the line.
    QVERIFY(writeAll(lang() + "/JP.TXT",
                     "[Caption]\r\nfrmVersion-Label3-0=Version 0.90.0000\r\nfrmVersion-Command1-0=Close\r\n"));
    QVERIFY(writeAll(lang() + "/en.txt", "[Caption]\r\nfrmVersion-Command1-0=Close\r\n"));
    gLib().setLanguageFileName("JP.TXT");
    ScriptedMessages messages;
    messages.answers = {6};
    frmVersion box(&h->main);
    auto *label = box.findChild<QLabel *>("Label3");
    QVERIFY(label);
    const QString now = "Version " + mdlMain::getAppVersion();
    QVERIFY(now != "Version 0.90.0000");
    QCOMPARE(label->text(), now);
    // The rest of the box is translated as before.
    QCOMPARE(box.findChild<QPushButton *>("Command1")->text(), QString("Close"));
    // After a switch of the language the line is still the program's.
    QVERIFY(box.Label1_DragDrop());
    QCOMPARE(gLib().LanguageFileName(), QString("en.txt"));
    QCOMPARE(label->text(), now);
    // And the file without it did not learn one.
    QVERIFY(!readAll(lang() + "/en.txt").contains("frmVersion-Label3-0"));
}

void FrmVersionTest::languageSwitchTable_data()
{
    QTest::addColumn<QString>("inUse");
    QTest::addColumn<QStringList>("present");  // files in the Lang folder
    QTest::addColumn<QString>("question");     // "" when none is asked
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("after");        // language file afterwards

    QTest::newRow("JP.TXT, en.txt") << "JP.TXT" << QStringList{"JP.TXT", "en.txt"} << "JP -> EN?" << 6 << "en.txt";
    QTest::newRow("jp.txt, EN.TXT") << "jp.txt" << QStringList{"EN.TXT"} << "JP -> EN?" << 6 << "en.txt";
    QTest::newRow("en.txt, JP.TXT") << "en.txt" << QStringList{"JP.TXT"} << "EN -> JP?" << 6 << "jp.txt";
    QTest::newRow("EN.txt, Jp.Txt") << "EN.txt" << QStringList{"Jp.Txt"} << "EN -> JP?" << 6 << "jp.txt";
    QTest::newRow("answered No") << "JP.TXT" << QStringList{"en.txt"} << "JP -> EN?" << 7 << "JP.TXT";
    QTest::newRow("JP without en") << "JP.TXT" << QStringList{"JP.TXT"} << "" << 6 << "JP.TXT";
    QTest::newRow("EN without jp") << "en.txt" << QStringList{"en.txt", "de.txt"} << "" << 6 << "en.txt";
    QTest::newRow("another language") << "de.txt" << QStringList{"en.txt", "jp.txt"} << "" << 6 << "de.txt";
    QTest::newRow("en.txt is a folder") << "JP.TXT" << QStringList{"en.txt/"} << "" << 6 << "JP.TXT";
}

void FrmVersionTest::languageSwitchTable()
{
    QFETCH(QString, inUse);
    QFETCH(QStringList, present);
    QFETCH(QString, question);
    QFETCH(int, answer);
    QFETCH(QString, after);

    QDir(lang()).removeRecursively();
    QDir().mkpath(lang());
    for (const QString &f : present) {
        if (f.endsWith('/'))
            QVERIFY(QDir().mkpath(lang() + "/" + f));
        else
            QVERIFY(writeAll(lang() + "/" + f, "[Caption]\r\nfrmMain=Tarnix " + f.toLatin1() + "\r\n"));
    }
    gLib().setLanguageFileName(inUse);
    QCOMPARE(frmVersion::offeredSwitch(inUse, lang()) != LS::None, !question.isEmpty());

    ScriptedMessages messages;
    messages.answers = {answer};
    frmVersion box(&h->main);
    const int shows = h->start->shows;
    const bool switched = box.Label1_DragDrop();

    QCOMPARE(switched, !question.isEmpty() && answer == 6);
    QCOMPARE(messages.prompts(), question.isEmpty() ? QStringList{} : QStringList{question});
    if (!question.isEmpty()) {
        QCOMPARE(messages.asked[0].title, QString("Language"));
        QCOMPARE(messages.asked[0].buttons, 4);
    }
    QCOMPARE(gLib().LanguageFileName(), after);
    // A switch shows the step again, in the new language.
    QCOMPARE(h->start->shows - shows, switched ? 1 : 0);
    QVERIFY(h->start->isVisible());
    if (switched) {
        const QString file = present.filter(after, Qt::CaseInsensitive).value(0);
        QCOMPARE(h->main.windowTitle(), "Tarnix " + file + "  Version " + mdlMain::getAppVersion());
    }
}

void FrmVersionTest::aDropOnTheLabelSwitches_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("payload");
    // A file from the desktop, a piece of text, the label's own drag.
    QTest::newRow("file") << "text/uri-list" << QByteArray("file:///tmp/some.k4N\r\n");
    QTest::newRow("text") << "text/plain" << QByteArray("en.txt");
    QTest::newRow("the label itself") << "application/x-tarnix-frmversion-label1" << QByteArray();
}

void FrmVersionTest::aDropOnTheLabelSwitches()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, payload);
    QVERIFY(writeAll(lang() + "/en.txt", "[Caption]\r\nfrmVersion-Command1-0=Close\r\n"));
    gLib().setLanguageFileName("JP.TXT");
    ScriptedMessages messages;
    messages.answers = {6};
    frmVersion box(&h->main);
    box.show();
    auto *label = box.findChild<QLabel *>("Label1");
    QVERIFY(label && label->acceptDrops());

    // A click on it does nothing.
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(messages.asked.size(), 0);

    QMimeData dropped;
    dropped.setData(format, payload);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &drop);
    QCOMPARE(messages.prompts(), QStringList{"JP -> EN?"});
    QCOMPARE(gLib().LanguageFileName(), QString("en.txt"));
    // The box itself speaks the new language.
    QCOMPARE(box.findChild<QPushButton *>("Command1")->text(), QString("Close"));
}

void FrmVersionTest::resetAsksAndTells_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("picture");    // the picture's click: no closing message
    QTest::addColumn<bool>("installer");  // Data beside the program
    QTest::newRow("button, Yes") << 6 << false << true;
    QTest::newRow("button, No") << 7 << false << true;
    QTest::newRow("picture, Yes") << 6 << true << true;
    QTest::newRow("button, Yes, no Data") << 6 << false << false;
}

void FrmVersionTest::resetAsksAndTells()
{
    QFETCH(int, answer);
    QFETCH(bool, picture);
    QFETCH(bool, installer);
    const QString program = home->file("program");
    QDir().mkpath(program);
    if (installer) {
        QVERIFY(writeAll(program + "/Data.run", kStandInData));
        QVERIFY(QFile::setPermissions(program + "/Data.run",
                                      QFile::permissions(program + "/Data.run") | QFileDevice::ExeOwner));
    }
    mdlMain::setProgramFolder(program);
    const QString marker = mdlMain::getUserDataFolder() + "/Data_c/mine.csv";
    QVERIFY(writeAll(marker, "old"));

    ScriptedMessages messages;
    messages.answers = {answer};
    frmVersion box(&h->main);
    const bool reset = picture ? box.Picture1_Click() : box.Command1_Click(1);
    QCOMPARE(reset, answer == 6 && installer);
    QCOMPARE(messages.asked.value(0).prompt, gLib().tranStr("DoUserDataInitialize"));
    QCOMPARE(messages.asked.value(0).buttons, 4 + 48);
    QCOMPARE(QFile::exists(marker), answer != 6);
    if (answer != 6) {
        QCOMPARE(messages.asked.size(), 1);
    } else if (!installer) {
        // Told at once (the splash of the start has long gone).
        QCOMPARE(messages.asked.size(), 2);
        QVERIFY(messages.asked[1].prompt.contains("could not be refreshed"));
    } else {
        QVERIFY(QFile::exists(mdlMain::getUserDataFolder() + "/ran"));
        QCOMPARE(messages.asked.size(), picture ? 1 : 2);
        if (!picture)
            QCOMPARE(messages.asked[1].prompt, gLib().tranStr("InitedDataFolder"));
    }
}

// A real send to the simulated device: the about box opened from it, a
// language switch and a reset while it runs leave it running once, to its
// end, with as many frames as a send that nobody disturbed.
void FrmVersionTest::duringASendNothingRestartsOrResets()
{
    h.reset();
    QVERIFY(QTest::qWaitFor([] { return !frmSplash::loaded(); }, 3000));
    gDummyMode = true;
    gDummyDelay = 40;
    frmMain m;
    auto *start = new ButtonScreen("uscStart", 0, {7, 10});
    auto *conf = new ButtonScreen("uscConf", 6, {1, 6, 10});
    auto *send = new uscSend;
    m.setStepScreen(0, start);
    m.setStepScreen(4, conf);
    m.setStepScreen(5, send);
    QDir().mkpath(mdlMain::getUserDataFolder());
    gLib().saveINIParam("SYSTEM", "Version", mdlMain::getAppVersion());
    m.show();
    m.Initialize();
    QVERIFY(QTest::qWaitFor([] { return !frmSplash::loaded(); }, 3000));
    QVERIFY(writeAll(lang() + "/en.txt", "[Caption]\r\nfrmMain=Tarnix EN\r\n"));
    gLib().setLanguageFileName("JP.TXT");
    const QString marker = mdlMain::getUserDataFolder() + "/Data_c/mine.csv";
    QVERIFY(writeAll(marker, "old"));
    m.m_DevData.setDeviceCount("2");
    m.m_DevData.setDeviceMode(0);
    emit start->ToNextPage(99);
    QCOMPARE(m.NowIndex(), 4);

    // Undisturbed.
    emit conf->ToNextPage(1);
    QCOMPARE(m.NowIndex(), 5);
    QVERIFY(!send->TransState());
    const int frames = sentFrames(*send);
    QVERIFY(frames >= 5);
    emit send->ToNextPage(6);
    QCOMPARE(m.NowIndex(), 4);

    ScriptedMessages messages;
    messages.otherwise = 6;  // Yes to everything
    bool looked = false;
    QTimer::singleShot(30, [&] {
        QVERIFY(send->TransState());
        // A click on the logo: the box opens and the send goes on under it.
        QVERIFY(!send->Logo->size().isEmpty());
        QTest::mouseClick(send->Logo, Qt::LeftButton);
        auto *box = m.findChild<frmVersion *>();
        QVERIFY(box && box->isVisible());
        QVERIFY(box->Label1_DragDrop());
        QCOMPARE(gLib().LanguageFileName(), QString("en.txt"));
        QVERIFY(!box->Command1_Click(1));
        QCOMPARE(messages.prompts(), (QStringList{"JP -> EN?", m.busyReason()}));
        QVERIFY(send->TransState());
        QCOMPARE(m.NowIndex(), 5);
        box->close();
        looked = true;
    });
    emit conf->ToNextPage(1);
    QVERIFY(looked);
    QVERIFY(!send->TransState());
    QCOMPARE(m.NowIndex(), 5);
    QCOMPARE(sentFrames(*send), frames);
    QVERIFY(send->Label2->text().contains(gLib().tranStr("SettingSuccess")));
    QVERIFY(QFile::exists(marker));
    QVERIFY(m.windowTitle().startsWith("Tarnix EN  Version "));
    QVERIFY(m.close());
}

QTEST_MAIN(FrmVersionTest)
#include "tst_frmVersion.moc"

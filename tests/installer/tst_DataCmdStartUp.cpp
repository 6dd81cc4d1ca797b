// What Data sets up around its application object: Qt's own texts (the
// standard buttons of its questions, the folder chooser) in Data's
// language, and plugins from the system's folder only.
#include "installer/InstallerTexts.h"
#include "installer/app/DataStartUp.h"
#include "installer/app/DestinationDialog.h"
#include "installer/app/QtInstallerUi.h"
#include "tests/installer/ShownWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

class TestDataStartUp : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { InstallerTexts::resetLanguage(); }

    void qtsOwnTextsFollowTheLanguage_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("English") << false << "&Yes" << "&No" << "Cancel";
        QTest::newRow("Japanese") << true << QString::fromUtf8("はい(&Y)") << QString::fromUtf8("いいえ(&N)")
                                  << QString::fromUtf8("キャンセル");
    }

    void qtsOwnTextsFollowTheLanguage()
    {
        QFETCH(bool, japanese);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        QFETCH(QString, cancel);
        InstallerTexts::setJapanese(japanese);
        QTranslator translator;
        QCOMPARE(DataStartUp::loadQtTranslations(translator), japanese);

        // The start question's buttons.
        QtInstallerUi ui;
        ui.setShowWindows(true);
        QString seenYes, seenNo;
        QTimer::singleShot(50, [&] {
            if (auto *box = shown<QMessageBox>()) {
                seenYes = box->button(QMessageBox::Yes)->text();
                seenNo = box->button(QMessageBox::No)->text();
                box->button(QMessageBox::No)->click();
            }
        });
        QVERIFY(!ui.askYesNo("Extract?", "Data"));
        QCOMPARE(seenYes, yes);
        QCOMPARE(seenNo, no);

        // The folder chooser behind Browse.
        QTemporaryDir tmp;
        DestinationDialog d(tmp.path(), "pack", tmp.path());
        d.show();
        QString seenCancel;
        QTimer::singleShot(100, [&] {
            if (auto *f = shown<QFileDialog>()) {
                if (auto *buttons = f->findChild<QDialogButtonBox *>())
                    seenCancel = buttons->button(QDialogButtonBox::Cancel)->text();
                f->reject();
            }
        });
        d.findChild<QPushButton *>("button108")->click();
        QCOMPARE(seenCancel, cancel);
        QCoreApplication::removeTranslator(&translator);
    }

    // Data's built-in qt.conf is the one in force (a qt.conf beside the
    // program is then never read): every folder Qt takes from it is the
    // system's own, absolute, and holds what Data needs from there.
    void builtInQtConfNamesTheSystemsFolders_data()
    {
        QTest::addColumn<int>("location");
        QTest::addColumn<QString>("needed");
        QTest::newRow("plugins") << int(QLibraryInfo::PluginsPath) << "platforms/libqoffscreen.so";
        QTest::newRow("translations") << int(QLibraryInfo::TranslationsPath) << "qtbase_ja.qm";
        QTest::newRow("libraries") << int(QLibraryInfo::LibrariesPath) << "libQt6Core.so.6";
        QTest::newRow("prefix") << int(QLibraryInfo::PrefixPath) << "";
    }

    void builtInQtConfNamesTheSystemsFolders()
    {
        QFETCH(int, location);
        QFETCH(QString, needed);
        QVERIFY(QFile::exists(":/qt/etc/qt.conf"));
        const QString folder = QLibraryInfo::path(QLibraryInfo::LibraryPath(location));
        QVERIFY2(QDir::isAbsolutePath(folder), qPrintable(folder));
        QVERIFY2(!folder.startsWith(QCoreApplication::applicationDirPath()), qPrintable(folder));
        QVERIFY2(QFileInfo::exists(folder + "/" + needed), qPrintable(folder + "/" + needed));
    }

    void pluginsOnlyFromTheSystemFolder()
    {
        // Whatever was added since the start goes again.
        QTemporaryDir tmp;
        QCoreApplication::addLibraryPath(tmp.path());
        QCOMPARE(DataStartUp::confirmPluginPaths(), QStringList{DataStartUp::systemPluginFolder()});
    }
};

QTEST_MAIN(TestDataStartUp)
#include "tst_DataCmdStartUp.moc"

// Qt's own buttons and dialogs speak the language of the language file:
// Japanese with the Japanese file, English with any other, also after the
// about box switched the file on a running main window.
#include "StartedMainFixture.h"
#include "library/clsLibrary.h"
#include "shell/QtTranslations.h"
#include "support/TempHome.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <algorithm>

namespace {

bool japanese(const QString &t)
{
    return std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= 0x3000; });
}

// The texts of a message box's Yes, No and Cancel and of the file dialog's
// folder caption, as a user would see them now.
QStringList qtTexts()
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QStringList out;
    for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
        out << box.button(b)->text();
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto *lookIn = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"));
    out << (lookIn ? lookIn->text() : QStringLiteral("(no folder caption)"));
    return out;
}

} // namespace

class tst_QtTranslations : public QObject, StartedMainFixture
{
    Q_OBJECT

private slots:
    void cleanup() { QtTranslations::apply(QStringLiteral("en.txt")); }

    void followsTheLanguageFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("ja");
        QTest::newRow("JP.TXT") << "JP.TXT" << true;
        QTest::newRow("jp.txt") << "jp.txt" << true;
        QTest::newRow("en.txt") << "en.txt" << false;
        QTest::newRow("another language") << "fr.txt" << false;
        QTest::newRow("a name that only starts like it") << "jp.txt.bak" << false;
    }
    void followsTheLanguageFile()
    {
        QFETCH(QString, file);
        QFETCH(bool, ja);
        // From Japanese to the row's file, so that a removal is tested too.
        QVERIFY(QtTranslations::apply(QStringLiteral("JP.TXT")));
        QCOMPARE(QtTranslations::apply(file), ja);
        const QStringList texts = qtTexts();
        for (const QString &t : texts)
            QVERIFY2(japanese(t) == ja, qPrintable(texts.join(u'|')));
        if (!ja)
            QCOMPARE(texts.mid(0, 3), (QStringList{"&Yes", "&No", "Cancel"}));
    }

    void withoutTheCataloguesQtStaysEnglish()
    {
        TempHome empty;
        QVERIFY(!QtTranslations::apply(QStringLiteral("JP.TXT"), empty.file(QStringLiteral("none"))));
        QCOMPARE(qtTexts().mid(0, 3), (QStringList{"&Yes", "&No", "Cancel"}));
    }

    // The running program: Japanese from the start with the Japanese file
    // (the default), English after a switch to en.txt, and back.
    void theMainWindowFollowsTheSwitch()
    {
        QVERIFY(startMain());
        QVERIFY(QtTranslations::isJapanese(gLib().LanguageFileName()));
        QVERIFY2(japanese(qtTexts().first()), qPrintable(qtTexts().join(u'|')));
        gLib().setLanguageFileName(QStringLiteral("en.txt"));
        h->main.translateWindow();
        QCOMPARE(qtTexts().first(), QString("&Yes"));
        gLib().setLanguageFileName(QStringLiteral("jp.txt"));
        h->main.translateWindow();
        QVERIFY(japanese(qtTexts().first()));
        QVERIFY(stopMain());
    }
};

QTEST_MAIN(tst_QtTranslations)
#include "tst_QtTranslations.moc"

#pragma once
// Runs a test under a locale whose decimal point is ",", at every level a
// number parser might consult: the C library (setlocale, so strtod/atof and
// printf read and write ","), the C++ global locale (streams), and Qt's
// default QLocale. Numbers the program reads from its own texts must not
// change under it.
//
// The C-library part needs a compiled German locale. An installed one is
// used when present; otherwise one is compiled once with localedef from the
// system's locale sources (Debian package "locales") into the build tree and
// found through LOCPATH. Where neither works, only the C++ and Qt parts are
// switched and cLibraryComma() says so.
#include "support/TempHome.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <string>

class CommaLocale
{
public:
    CommaLocale()
    {
        m_savedC = std::setlocale(LC_ALL, nullptr);
        m_savedCpp = std::locale();
        m_savedQt = QLocale();
        m_savedLocPath = qgetenv("LOCPATH");
        m_hadLocPath = qEnvironmentVariableIsSet("LOCPATH");

        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
            if (std::setlocale(LC_ALL, name) && isCommaNow())
                break;
        }
        if (!isCommaNow() && compiledGermanLocale()) {
            qputenv("LOCPATH", QFile::encodeName(localeDir()));
            std::setlocale(LC_ALL, "de_DE.UTF-8");
        }
        m_cComma = isCommaNow();
        std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    ~CommaLocale()
    {
        QLocale::setDefault(m_savedQt);
        std::locale::global(m_savedCpp);
        if (m_hadLocPath)
            qputenv("LOCPATH", m_savedLocPath);
        else
            qunsetenv("LOCPATH");
        std::setlocale(LC_ALL, m_savedC.c_str());
    }

    CommaLocale(const CommaLocale &) = delete;
    CommaLocale &operator=(const CommaLocale &) = delete;

    // True when the C library itself now reads and writes ",".
    bool cLibraryComma() const { return m_cComma; }

private:
    struct CommaPunct : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    static bool isCommaNow()
    {
        const std::lconv *lc = std::localeconv();
        return lc && lc->decimal_point && std::string(lc->decimal_point) == ",";
    }

    static QString localeDir() { return QDir(binDir()).absoluteFilePath(QStringLiteral("../test-locale")); }

    // Compiles de_DE.UTF-8 into the build tree once; later runs reuse it.
    // Several test processes may race here: each compiles into its own
    // folder and the first rename wins.
    static bool compiledGermanLocale()
    {
        const QString target = localeDir() + QStringLiteral("/de_DE.UTF-8");
        if (QFileInfo(target + QStringLiteral("/LC_NUMERIC")).exists())
            return true;
        if (!QFileInfo::exists(QStringLiteral("/usr/share/i18n/locales/de_DE")))
            return false;
        QDir().mkpath(localeDir());
        QTemporaryDir work(localeDir() + QStringLiteral("/work-XXXXXX"));
        if (!work.isValid())
            return false;
        const QString out = work.filePath(QStringLiteral("de_DE.UTF-8"));
        QProcess p;
        p.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                              QStringLiteral("UTF-8"), out});
        if (!p.waitForFinished(60000) || !QFileInfo(out + QStringLiteral("/LC_NUMERIC")).exists())
            return false;
        QDir().rename(out, target);
        return QFileInfo(target + QStringLiteral("/LC_NUMERIC")).exists();
    }

    std::string m_savedC;
    std::locale m_savedCpp;
    QLocale m_savedQt;
    QByteArray m_savedLocPath;
    bool m_hadLocPath = false;
    bool m_cComma = false;
};

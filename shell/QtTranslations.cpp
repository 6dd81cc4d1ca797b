#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <vector>

namespace {

// The catalogues installed now, owned here for the whole run.
std::vector<std::unique_ptr<QTranslator>> &installed()
{
    static std::vector<std::unique_ptr<QTranslator>> list;
    return list;
}

void removeAll()
{
    for (const auto &t : installed())
        QCoreApplication::removeTranslator(t.get());
    installed().clear();
}

} // namespace

bool QtTranslations::isJapanese(const QString &langFile)
{
    return langFile.compare(QLatin1String("jp.txt"), Qt::CaseInsensitive) == 0;
}

bool QtTranslations::apply(const QString &langFile, const QString &folder)
{
    removeAll();
    if (!isJapanese(langFile))
        return false;
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    // qtbase holds the buttons and dialogs; qtserialport the port's errors.
    for (const char *name : {"qtbase", "qtserialport"}) {
        auto t = std::make_unique<QTranslator>();
        if (t->load(japanese, QString::fromLatin1(name), QStringLiteral("_"), from)
            && QCoreApplication::installTranslator(t.get()))
            installed().push_back(std::move(t));
    }
    return !installed().empty();
}

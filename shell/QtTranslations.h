#pragma once
// Qt's own texts (the standard buttons of the message boxes, the file and
// folder dialogs) in the language of the language file in use: Debian's
// qt6-translations-l10n catalogues for Japanese when the Japanese file is in
// use, none for any other. The language file itself translates only our
// texts; without this a Japanese user would meet "Yes", "No" and "Cancel".
#include <QString>

class QtTranslations
{
public:
    // True for the Japanese language file ("jp.txt", any case).
    static bool isJapanese(const QString &langFile);

    // Installs the Japanese catalogues into the application when langFile
    // is Japanese, and removes any installed earlier otherwise. Returns
    // true when Japanese catalogues are installed afterwards; false for
    // another language, or when the catalogues are not found in folder
    // (then Qt speaks English, as it does for English files). folder
    // defaults to Qt's own translations folder.
    static bool apply(const QString &langFile, const QString &folder = QString());
};

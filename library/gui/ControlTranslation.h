#pragma once
// The lookups and font/caption handling that every language-file pass shares:
// the window pass (clsLibraryGui::tranForm) and the step screens' own pass.
// Keeping them in one place keeps the keys written back and the way a value
// is applied the same for both, so one language file serves every window.
//
// Nothing here throws; null widgets are not accepted (callers check).
#include <QString>

class QObject;
class QWidget;
class clsINI;

class ControlTranslation
{
public:
    // Section names of the language file.
    static inline const QString Caption = QStringLiteral("Caption");
    static inline const QString Font = QStringLiteral("Font");
    static inline const QString FontSize = QStringLiteral("FontSize");
    static inline const QString FontCharSet = QStringLiteral("FontCharSet");
    static inline const QString ToolTip = QStringLiteral("ToolTipText");
    // Qt fonts carry no character set; the program's windows are designed in
    // the Japanese one, so that is the value the language file is given.
    static inline const QString DesignedCharSet = QStringLiteral("128");

    // The stored value of section/key, or `current` (then also written back
    // so the file lists every key a window uses).
    static QString lookUp(clsINI &ini, const QString &section, const QString &key, const QString &current);

    // The widget's font family and size in points as text ("." decimal
    // point, shortest form).
    static QString fontFamily(const QWidget *w);
    static QString fontSizeText(const QWidget *w);
    // A family the system does not have, or a size that is not a positive
    // number, leaves the widget's font as it was.
    static void applyFontFamily(QWidget *w, const QString &family);
    static void applyFontSize(QWidget *w, const QString &size);
    // Font then FontSize under key, each defaulting to the widget's own.
    static void translateFonts(clsINI &ini, QWidget *w, const QString &key);

    // Which controls show a caption: buttons, labels that show text rather
    // than a picture, group boxes; with WithMenus also menus and actions.
    enum class CaptionKinds { Controls, WithMenus };
    static bool hasCaption(const QObject *ctl, CaptionKinds kinds);
    // The caption of any of those kinds ("" for anything else).
    static QString captionOf(const QObject *ctl);
    // Sets it when it differs; anything without a caption is left alone.
    static void setCaption(QObject *ctl, const QString &text);
};

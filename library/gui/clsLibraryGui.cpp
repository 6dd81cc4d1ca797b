#include "clsLibraryGui.h"

#include "ControlName.h"
#include "ControlTranslation.h"
#include "DesignedWindow.h"
#include "FileDialogFilter.h"
#include "QtDialogProvider.h"
#include "SpreadAddress.h"
#include "Translatable.h"
#include "library/clsINI.h"
#include "library/clsLibrary.h"
#include "library/mdlGlobals.h"
#include "platform/PathUtil.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVariant>
#include <QWidget>

clsLibraryGui &gLibGui()
{
    static clsLibraryGui lib;
    return lib;
}

QString browseForFolder(QWidget *owner, const QString &title, const QString &start)
{
    return gLibGui().showFolderSelect(owner, title, start);
}

clsLibraryGui::clsLibraryGui() : m_qtDialogs(std::make_unique<QtDialogProvider>())
{
    gLib().setSystemColorSource(&m_palette);
}

clsLibraryGui::~clsLibraryGui() { gLib().setSystemColorSource(nullptr); }

// =========================================================================
// Window translation
// =========================================================================

namespace {

using CT = ControlTranslation;

const QString kSpreadHeader = QStringLiteral("SpreadHeader");
const QString kSpread = QStringLiteral("Spread");

// An action's tool tip reads as its text (without "..." and mnemonic marks)
// when none was set; only a tip set on purpose is a designed value.
QString designedToolTip(const QAction *a)
{
    QString plain = a->text();
    plain.remove(QLatin1String("..."));
    for (qsizetype i = 0; i < plain.size(); ++i)
        if (plain.at(i) == u'&')
            plain.remove(i, 1);
    const QString tip = a->toolTip();
    return tip == plain.trimmed() ? QString() : tip;
}

void translateGrid(clsINI &ini, const QString &window, const QString &key, QTableWidget *t)
{
    for (int c = 0; c <= SpreadAddress::maxCols(t); ++c) {
        const QString text = SpreadAddress::text(t, c, 0);
        SpreadAddress::setText(t, c, 0, CT::lookUp(ini, kSpreadHeader, key + QStringLiteral("-Col") + QString::number(c), text));
    }
    CT::applyFontFamily(t, CT::lookUp(ini, CT::Font, window + u'-' + t->objectName(), CT::fontFamily(t)));
    CT::applyFontSize(t, CT::lookUp(ini, CT::FontSize, key, CT::fontSizeText(t)));
    CT::lookUp(ini, CT::FontCharSet, key, CT::DesignedCharSet);
}

void translateTabs(clsINI &ini, const QString &window, QTabWidget *tabs)
{
    for (int i = 0; i < tabs->count(); ++i) {
        const QString text = tabs->tabText(i);
        const QString v = CT::lookUp(ini, CT::Caption, window + u'-' + tabs->objectName() + u'-' + QString::number(i), text);
        if (v != text)
            tabs->setTabText(i, v);
    }
}

void translateToolBar(clsINI &ini, const QString &key, QToolBar *bar)
{
    const QList<QAction *> actions = bar->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction *a = actions[i];
        const QString bkey = key + QStringLiteral("-Button") + QString::number(i + 1);
        const QString text = a->text();
        const QString v = CT::lookUp(ini, CT::Caption, bkey, text);
        if (v != text)
            a->setText(v);
        const QString tip = designedToolTip(a);
        const QString t = CT::lookUp(ini, CT::ToolTip, bkey, tip);
        if (t != tip)
            a->setToolTip(t);
    }
}

} // namespace

void clsLibraryGui::tranForm(QWidget *frmVal)
{
    if (!frmVal)
        return;
    clsINI ini;
    gLib().openLangFile(ini);
    const QString window = frmVal->objectName();

    const QString title = frmVal->windowTitle();
    if (!title.contains(QLatin1String("- ["))) {
        const QString v = CT::lookUp(ini, CT::Caption, window, title);
        if (v != title)
            frmVal->setWindowTitle(v);
    }
    CT::translateFonts(ini, frmVal, window);
    CT::lookUp(ini, CT::FontCharSet, window, CT::DesignedCharSet);

    auto *designed = dynamic_cast<DesignedWindow *>(frmVal);
    if (!designed)
        return;
    // A control without a font (a timer, an action) still has its Font and
    // FontSize keys, with the values of the last control that had one.
    QString lastFamily, lastSize;
    for (QObject *ctl : designed->designedControls()) {
        if (!ctl)
            continue;
        QWidget *w = qobject_cast<QWidget *>(ctl);
        const QString key = ControlName::controlKey(window, ctl);
        if (w) {
            lastFamily = CT::fontFamily(w);
            lastSize = CT::fontSizeText(w);
        }
        const QString family = CT::lookUp(ini, CT::Font, key, lastFamily);
        if (w) {
            CT::applyFontFamily(w, family);
            CT::lookUp(ini, CT::FontCharSet, key, CT::DesignedCharSet);
        }

        auto *grid = qobject_cast<QTableWidget *>(ctl);
        if (grid)
            translateGrid(ini, window, key, grid);
        else if (auto *tabs = qobject_cast<QTabWidget *>(ctl))
            translateTabs(ini, window, tabs);
        else if (auto *bar = qobject_cast<QToolBar *>(ctl))
            translateToolBar(ini, key, bar);
        else if (auto *screen = dynamic_cast<Translatable *>(ctl))
            screen->translate(ini);
        else if (qobject_cast<QStatusBar *>(ctl))
            ; // a status bar shows no caption of its own
        else if (CT::hasCaption(ctl, CT::CaptionKinds::WithMenus))
            CT::setCaption(ctl, CT::lookUp(ini, CT::Caption, key, CT::captionOf(ctl)));

        if (!grid) {
            const QString size = CT::lookUp(ini, CT::FontSize, key, lastSize);
            if (w)
                CT::applyFontSize(w, size);
        }
        if (w) {
            const QString tip = w->toolTip();
            const QString v = CT::lookUp(ini, CT::ToolTip, key, tip);
            if (v != tip)
                w->setToolTip(v);
        }
    }
}

void clsLibraryGui::tranSpread(QWidget *frmVal, QTableWidget *oSpread, qint32 lCol)
{
    if (!frmVal || !oSpread || lCol < 0 || lCol > SpreadAddress::maxCols(oSpread))
        return;
    clsINI ini;
    gLib().openLangFile(ini);
    const QString base = frmVal->objectName() + u'-' + oSpread->objectName() + u'-'
        + QString::number(ControlName::keyIndex(oSpread)) + QStringLiteral("-Col") + QString::number(lCol)
        + QStringLiteral("-Row");
    for (int r = 0; r <= SpreadAddress::maxRows(oSpread); ++r) {
        const QString text = SpreadAddress::text(oSpread, lCol, r);
        SpreadAddress::setText(oSpread, lCol, r, CT::lookUp(ini, kSpread, base + QString::number(r), text));
    }
}

// =========================================================================
// Position INI
// =========================================================================

namespace {

void openPosIni(clsINI &ini)
{
    ini.setIniPath(gLib().getIniFilePath());
    ini.setIniFileName(programName() + QStringLiteral("Pos.ini"));
}

qint32 readNumber(clsINI &ini, const QString &section, const QString &key, qint32 current)
{
    return gLib().ToLong(ini.getIniData(section, key, QString::number(current), true), current);
}

} // namespace

void clsLibraryGui::saveFormSize(QWidget *oForm)
{
    if (!oForm)
        return;
    clsINI ini;
    openPosIni(ini);
    const QString section = oForm->objectName();
    const Qt::WindowStates st = oForm->windowState();
    const int state = st & Qt::WindowMinimized ? 1 : st & Qt::WindowMaximized ? 2 : 0;
    ini.putIniData(section, QStringLiteral("WINDOWSTATE"), state);
    if (state != 0)
        return;
    ini.putIniData(section, QStringLiteral("LEFT"), oForm->x());
    ini.putIniData(section, QStringLiteral("TOP"), oForm->y());
    ini.putIniData(section, QStringLiteral("WIDTH"), oForm->width());
    ini.putIniData(section, QStringLiteral("HEIGHT"), oForm->height());
    const QVariant split = oForm->property("SplitLeft");
    if (split.isValid())
        ini.putIniData(section, QStringLiteral("SPLITLEFT"), gLib().ToLong(split, 0));
}

void clsLibraryGui::loadFormSize(QWidget *oForm)
{
    if (!oForm)
        return;
    clsINI ini;
    openPosIni(ini);
    const QString section = oForm->objectName();
    int left = readNumber(ini, section, QStringLiteral("LEFT"), oForm->x());
    int top = readNumber(ini, section, QStringLiteral("TOP"), oForm->y());
    const int width = readNumber(ini, section, QStringLiteral("WIDTH"), oForm->width());
    const int height = readNumber(ini, section, QStringLiteral("HEIGHT"), oForm->height());
    const QVariant split = oForm->property("SplitLeft");
    if (split.isValid())
        oForm->setProperty("SplitLeft", readNumber(ini, section, QStringLiteral("SPLITLEFT"), gLib().ToLong(split, 0)));

    const QScreen *screen = QGuiApplication::screenAt(QPoint(left, top));
    if (!screen)
        screen = oForm->screen() ? oForm->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect avail = screen->availableGeometry();
        if (left < avail.left() - 10 || left > avail.right() - 10 || top < avail.top() - 10
            || top > avail.bottom() - 10) {
            left = avail.left() + (avail.width() - width) / 2;
            top = avail.top() + avail.height() / 5;
        }
    }
    if (width > 0 && height > 0)
        oForm->resize(width, height);
    oForm->move(left, top);

    switch (readNumber(ini, section, QStringLiteral("WINDOWSTATE"), 0)) {
    case 1: oForm->setWindowState(oForm->windowState() | Qt::WindowMinimized); break;
    case 2: oForm->setWindowState((oForm->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized); break;
    default: break;
    }
}

void clsLibraryGui::saveColWidth(QTableWidget *oSpread)
{
    if (!oSpread)
        return;
    clsINI ini;
    openPosIni(ini);
    const QString section = ControlName::holderName(oSpread) + u'-' + oSpread->objectName();
    for (int c = 0; c <= SpreadAddress::maxCols(oSpread); ++c)
        ini.putIniData(section, QStringLiteral("ColWidth") + QString::number(c), SpreadAddress::colWidth(oSpread, c));
}

void clsLibraryGui::loadColWidth(QTableWidget *oSpread)
{
    if (!oSpread)
        return;
    clsINI ini;
    openPosIni(ini);
    const QString section = ControlName::holderName(oSpread) + u'-' + oSpread->objectName();
    for (int c = 0; c <= SpreadAddress::maxCols(oSpread); ++c) {
        const int current = SpreadAddress::colWidth(oSpread, c);
        const int w = readNumber(ini, section, QStringLiteral("ColWidth") + QString::number(c), current);
        if (w != current)
            SpreadAddress::setColWidth(oSpread, c, w);
    }
}

// =========================================================================
// Standard dialogs
// =========================================================================

void clsLibraryGui::setDialogProvider(DialogProvider *provider) { m_dialogs = provider; }

DialogProvider &clsLibraryGui::dialogProvider() { return m_dialogs ? *m_dialogs : *m_qtDialogs; }

namespace {

constexpr qint32 kOverwritePrompt = 0x2;
constexpr qint32 kFileMustExist = 0x1000;

QString startFolder(const QString &sIniFolder)
{
    if (!sIniFolder.isEmpty())
        return sIniFolder;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

QColor toQColor(quint32 v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

quint32 fromQColor(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

} // namespace

QString clsLibraryGui::showFileOpen(QWidget *hwnd, const QString &sTitle, const QString &sFilter,
                                    const QString &sIniFolder, qint32 lFlags)
{
    DialogProvider::FileRequest r;
    r.owner = hwnd;
    r.save = false;
    r.title = sTitle;
    r.folder = startFolder(sIniFolder);
    r.filters = FileDialogFilter::toQtFilters(FileDialogFilter::parse(sFilter));
    r.mustExist = (lFlags & kFileMustExist) != 0;
    const DialogProvider::FileAnswer a = dialogProvider().askFile(r);
    return a.accepted ? a.path : QString();
}

QString clsLibraryGui::showFileSave(QWidget *hwnd, const QString &sTitle, const QString &sDefFileName,
                                    const QString &sFilter, const QString &sIniFolder, qint32 lFlags,
                                    const QString &sDefExt)
{
    QString defExt = sDefExt;
    if (defExt.startsWith(u'.'))
        defExt.remove(0, 1);
    const QList<FileDialogFilter::Pair> pairs = FileDialogFilter::parse(sFilter);

    DialogProvider::FileRequest r;
    r.owner = hwnd;
    r.save = true;
    r.title = sTitle;
    r.folder = startFolder(sIniFolder);
    r.fileName = sDefFileName;
    r.filters = FileDialogFilter::toQtFilters(pairs);
    r.confirmOverwrite = (lFlags & kOverwritePrompt) != 0;
    // Without a default extension nothing is appended, as on the desktop the
    // program was designed for; with one, the chosen filter's own extension
    // comes first, so "report" saved under the Excel filter is report.xls.
    if (!defExt.isEmpty()) {
        for (const FileDialogFilter::Pair &p : pairs) {
            const QString ext = FileDialogFilter::extensionOf(p);
            r.suffixes << (ext.isEmpty() ? defExt : ext);
        }
        if (r.suffixes.isEmpty())
            r.suffixes << defExt;
    }
    const DialogProvider::FileAnswer a = dialogProvider().askFile(r);
    if (!a.accepted || a.path.isEmpty())
        return QString();
    return FileDialogFilter::withExtension(a.path, r.suffixes.value(a.filterIndex));
}

QString clsLibraryGui::showFolderSelect(QWidget *hwnd, const QString &strTitle, const QString &strPath)
{
    const std::optional<QString> dir = dialogProvider().askFolder(hwnd, strTitle, strPath);
    return dir && !dir->isEmpty() ? *dir : strPath;
}

quint32 clsLibraryGui::showColorSelect(QWidget *hwnd, quint32 lDefColor)
{
    QList<QColor> custom;
    for (quint32 v : gLib().CustomColors())
        custom << toQColor(v);
    const std::optional<QColor> c = dialogProvider().askColor(hwnd, custom);
    QList<quint32> back;
    for (const QColor &q : custom)
        back << fromQColor(q);
    gLib().setCustomColors(back);
    return c && c->isValid() ? fromQColor(*c) : lDefColor;
}

QString clsLibraryGui::showFontSelect(QWidget *nHwnd, QString &FontName, qint32 &FontSize, quint32 &FontColor,
                                      qint32 &CharaSet, bool &FontBold, bool &FontItalic, bool &FontStrikethrough,
                                      bool &FontUnderline)
{
    Q_UNUSED(FontColor);
    Q_UNUSED(CharaSet);
    QFont initial(FontName);
    if (FontSize > 0)
        initial.setPointSize(FontSize);
    initial.setBold(FontBold);
    initial.setItalic(FontItalic);
    initial.setStrikeOut(FontStrikethrough);
    initial.setUnderline(FontUnderline);
    const std::optional<QFont> f = dialogProvider().askFont(nHwnd, initial);
    if (!f)
        return FontName;
    FontName = f->family();
    const int pt = f->pointSize() > 0 ? f->pointSize() : QFontInfo(*f).pointSize();
    // The dialog of the desktop the program was designed for offers 8 to 24
    // points only.
    FontSize = qBound(8, pt, 24);
    FontBold = f->bold();
    FontItalic = f->italic();
    FontStrikethrough = f->strikeOut();
    FontUnderline = f->underline();
    return FontName;
}

QFont clsLibraryGui::showFontSelectByStdFont(QWidget *nHwnd, QFont &oFont, quint32 &FontColor)
{
    QString name = oFont.family();
    qint32 size = oFont.pointSize() > 0 ? oFont.pointSize() : QFontInfo(oFont).pointSize();
    qint32 charSet = 128;
    bool bold = oFont.bold(), italic = oFont.italic(), strike = oFont.strikeOut(), underline = oFont.underline();
    const QString chosen = showFontSelect(nHwnd, name, size, FontColor, charSet, bold, italic, strike, underline);
    if (!chosen.isEmpty()) {
        oFont.setFamily(name);
        if (size > 0)
            oFont.setPointSize(size);
        oFont.setBold(bold);
        oFont.setItalic(italic);
        oFont.setStrikeOut(strike);
        oFont.setUnderline(underline);
    }
    return oFont;
}

qint32 clsLibraryGui::showMessage(const QString &Prompt, qint32 Buttons, const QString &Title,
                                  const QString &HelpFile, qint32 Context, QWidget *frmOwner, qint32 lTimer)
{
    Q_UNUSED(HelpFile);
    Q_UNUSED(Context);
    Q_UNUSED(lTimer);
    return dialogProvider().askMessage(frmOwner, Prompt, Buttons, Title);
}

// =========================================================================
// Window helpers
// =========================================================================

namespace {

// Changing a window's flags hides it; a window that was shown is shown again.
void setFlags(QWidget *w, Qt::WindowFlags flags)
{
    if (flags == w->windowFlags())
        return;
    const bool visible = w->isVisible();
    w->setWindowFlags(flags);
    if (visible)
        w->show();
}

} // namespace

void clsLibraryGui::win32SetBoderStyleSizable(QWidget *hwnd)
{
    if (!hwnd)
        return;
    if (QLayout *l = hwnd->layout(); l && l->sizeConstraint() == QLayout::SetFixedSize)
        l->setSizeConstraint(QLayout::SetDefaultConstraint);
    hwnd->setMinimumSize(0, 0);
    hwnd->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (hwnd->isWindow())
        setFlags(hwnd, hwnd->windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
}

void clsLibraryGui::win32SetLayerdWindow(QWidget *hwnd) { Q_UNUSED(hwnd); }

void clsLibraryGui::win32SetAlpha(QWidget *hwnd, qint32 alpha)
{
    if (hwnd)
        hwnd->setWindowOpacity(qBound(0, alpha, 255) / 255.0);
}

void clsLibraryGui::setTopWindow(QWidget *hwnd)
{
    if (!hwnd)
        return;
    hwnd->raise();
    hwnd->activateWindow();
}

void clsLibraryGui::setAllwayTopWindow(QWidget *hwnd, bool bTop)
{
    if (!hwnd)
        return;
    Qt::WindowFlags f = hwnd->windowFlags();
    f.setFlag(Qt::WindowStaysOnTopHint, bTop);
    setFlags(hwnd, f);
    setTopWindow(hwnd);
}

void clsLibraryGui::setActiveWindow(QWidget *hwnd)
{
    if (hwnd)
        hwnd->activateWindow();
}

void clsLibraryGui::setBottomWindow(QWidget *hwnd)
{
    if (hwnd)
        hwnd->lower();
}

void clsLibraryGui::setMinimizeWindow(QWidget *hwnd)
{
    if (hwnd && hwnd->isMinimized())
        hwnd->showMinimized();
}

void clsLibraryGui::setNomalWindow(QWidget *hwnd)
{
    if (!hwnd)
        return;
    hwnd->showNormal();
    hwnd->activateWindow();
}

void clsLibraryGui::win32setCursorPos(qint32 lX, qint32 lY) { QCursor::setPos(lX, lY); }

void clsLibraryGui::win32getCursorPos(qint32 &lX, qint32 &lY)
{
    const QPoint p = QCursor::pos();
    lX = p.x();
    lY = p.y();
}

bool clsLibraryGui::getIcon(const QString &FNAME, QIcon &PIC)
{
    const QFileInfo fi(FNAME);
    if (FNAME.isEmpty() || !fi.exists())
        return false;
    PIC = QFileIconProvider().icon(fi);
    return true;
}

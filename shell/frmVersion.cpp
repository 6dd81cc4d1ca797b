#include "frmVersion.h"

#include "shell/contract/StepOwner.h"
#include "mdlMain.h"
#include "library/clsLibrary.h"
#include "library/gui/ControlName.h"
#include "library/gui/MessageStyle.h"
#include "library/gui/clsLibraryGui.h"
#include "library/mdlGlobals.h"
#include "platform/Codepage.h"
#include "platform/PathUtil.h"
#include "platform/Twips.h"
#include "shell/contract/StepScreen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Designed size of the box, in twips.
constexpr int kWidth = 7500;
constexpr int kHeight = 7800;
constexpr int kMargin = 120;
constexpr int kButtonWidth = 1200;
constexpr int kButtonHeight = 400;
constexpr int kPictureHeight = 4050;  // the splash picture at the box's width
constexpr qint64 kMaxVersionFile = 64 * 1024;
const QString kLabelDrag = QStringLiteral("application/x-tarnix-frmversion-label1");

// The three data folders whose notes the box shows, in this order.
struct DataSource {
    const char *heading;
    QString (*folder)();
};
const DataSource kSources[] = {
    {"[DeviceDataInfo]", [] { return mdlMain::getDataFolder(); }},
    {"[CompatibleDataInfo]", [] { return mdlMain::getUserDataFolder() + QStringLiteral("/Data_c"); }},
    {"[RefferenceDataInfo]", [] { return mdlMain::getUserDataFolder() + QStringLiteral("/Data_ref"); }},
};

bool hasFileNoCase(const QString &folder, const QString &name)
{
    return QFileInfo(PathUtil::resolveNoCase(folder, name)).isFile();
}

QString readNotes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return gLib().tranStr(QStringLiteral("No version information."));
    QString text = Codepage::fromAnsi(f.read(kMaxVersionFile));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

} // namespace

frmVersion::frmVersion(StepOwner *Owner)
    : QDialog(Owner ? Owner->ownerWindow() : nullptr), m_owner(Owner), m_ownerWindow(parentWidget())
{
    setObjectName(QStringLiteral("frmVersion"));
    setWindowTitle(QStringLiteral("KV4 Config Tool Version"));

    Picture1 = new QLabel(this);
    ControlName::setName(Picture1, QStringLiteral("Picture1"));
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->installEventFilter(this);
    Picture2 = new QLabel(this);
    ControlName::setName(Picture2, QStringLiteral("Picture2"));
    Label1 = new QLabel(QStringLiteral("KV4 Configuration Tool"), this);
    ControlName::setName(Label1, QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    Label1->setFont(big);
    Label1->setAcceptDrops(true);
    Label1->installEventFilter(this);
    Label2 = new QLabel(QStringLiteral("Configuration tool for the KV4D communication controller"), this);
    ControlName::setName(Label2, QStringLiteral("Label2"));
    Label3 = new QLabel(this);
    ControlName::setName(Label3, QStringLiteral("Label3"));
    Text1 = new QPlainTextEdit(this);
    ControlName::setName(Text1, QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    const char *captions[] = {"OK", "InitDataFolder"};
    for (int i : {0, 1}) {
        auto *b = new QPushButton(QString::fromLatin1(captions[i]), this);
        ControlName::setName(b, QStringLiteral("Command1"), i);
        Command1.insert(i, b);
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    Command1[0]->setDefault(true);

    // Load.
    const QPixmap pic(QCoreApplication::applicationDirPath() + QStringLiteral("/ico/splash.bmp"));
    if (!pic.isNull())
        Picture1->setPixmap(pic.scaled(Twips::toPixels(QSize(kWidth - 2 * kMargin, kPictureHeight)),
                                       Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Label3->setText(versionLine());
    Text1->setPlainText(readDataVersions());

    gLibGui().tranForm(this);
    setFixedSize(Twips::toPixels(QSize(kWidth, kHeight)));
    layoutControls();
}

frmVersion::~frmVersion() = default;

void frmVersion::showModal(StepOwner *Owner)
{
    frmVersion box(Owner);
    box.exec();
}

QList<QObject *> frmVersion::designedControls() const
{
    // Not Label3: the version line is this program's own, never a text of
    // the language file, which would otherwise keep the first version it
    // saw and show it after every update.
    return {Picture1, Picture2, Label1, Label2, Text1, Command1.value(0), Command1.value(1)};
}

QString frmVersion::versionLine() const { return QStringLiteral("Version ") + mdlMain::getAppVersion(); }

QString frmVersion::dataVersions() const { return Text1->toPlainText(); }

QString frmVersion::readDataVersions()
{
    QString text;
    for (const DataSource &s : kSources) {
        text += QString::fromLatin1(s.heading) + u'\n';
        text += readNotes(s.folder() + QStringLiteral("/Version.txt")) + u'\n';
    }
    return text;
}

// =========================================================================
// Language switch
// =========================================================================

frmVersion::LangSwitch frmVersion::offeredSwitch(const QString &langFile, const QString &langFolder)
{
    const QString inUse = langFile.toLower();
    if (inUse == QLatin1String("jp.txt") && hasFileNoCase(langFolder, targetFile(LangSwitch::ToEnglish)))
        return LangSwitch::ToEnglish;
    if (inUse == QLatin1String("en.txt") && hasFileNoCase(langFolder, targetFile(LangSwitch::ToJapanese)))
        return LangSwitch::ToJapanese;
    return LangSwitch::None;
}

QString frmVersion::question(LangSwitch s)
{
    switch (s) {
    case LangSwitch::ToEnglish:
        return QStringLiteral("JP -> EN?");
    case LangSwitch::ToJapanese:
        return QStringLiteral("EN -> JP?");
    case LangSwitch::None:
        break;
    }
    return QString();
}

QString frmVersion::targetFile(LangSwitch s)
{
    switch (s) {
    case LangSwitch::ToEnglish:
        return QStringLiteral("en.txt");
    case LangSwitch::ToJapanese:
        return QStringLiteral("jp.txt");
    case LangSwitch::None:
        break;
    }
    return QString();
}

bool frmVersion::Label1_DragDrop()
{
    const LangSwitch s = offeredSwitch(gLib().LanguageFileName(), mdlMain::getLangFolder());
    if (s == LangSwitch::None)
        return false;
    if (gLibGui().showMessage(question(s), MessageStyle::YesNo, QStringLiteral("Language"), QString(), 0, this)
        != MessageStyle::AnswerYes)
        return false;
    gLib().setLanguageFileName(targetFile(s));
    gLibGui().tranForm(this);
    if (StepOwner *o = owner()) {
        o->translateWindow();
        // Shows the step again in the new language; a running transfer
        // only gets its titles renewed.
        o->RefreshForm();
    }
    return true;
}

// =========================================================================
// Buttons and the picture
// =========================================================================

bool frmVersion::Command1_Click(int index)
{
    if (index == 0) {
        accept();
        return false;
    }
    if (index == 1)
        return resetDataFolder(true);
    return false;
}

bool frmVersion::Picture1_Click() { return resetDataFolder(false); }

bool frmVersion::resetDataFolder(bool tellDone)
{
    if (!owner())
        return false;
    // Asked before the question: a reset under a running transfer or a
    // loading file would pull the data from under them.
    if (const QString why = owner()->busyReason(); !why.isEmpty()) {
        gLibGui().showMessage(why, MessageStyle::OkExclamation, programName(), QString(), 0, this);
        return false;
    }
    if (gLibGui().showMessage(gLib().tranStr(QStringLiteral("DoUserDataInitialize")),
                              MessageStyle::YesNoExclamation, programName(), QString(), 0, this)
        != MessageStyle::AnswerYes)
        return false;
    // The main window checks again (the question's message loop may have
    // let a hand-over start) and tells the user when the refresh failed.
    if (!owner() || !owner()->refreshUserData())
        return false;
    if (tellDone)
        gLibGui().showMessage(gLib().tranStr(QStringLiteral("InitedDataFolder")), MessageStyle::OkExclamation,
                              programName(), QString(), 0, this);
    return true;
}

bool frmVersion::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Picture1 && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton && Picture1->rect().contains(me->position().toPoint()))
            Picture1_Click();
        return false;
    }
    if (watched != Label1)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        m_pressed = me->button() == Qt::LeftButton;
        m_pressAt = me->position().toPoint();
        return false;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        return false;
    case QEvent::MouseMove: {
        // The label drags itself: the switch is the drop of it on itself.
        auto *me = static_cast<QMouseEvent *>(event);
        if (!m_pressed || (me->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            return false;
        m_pressed = false;
        auto *drag = new QDrag(Label1);
        auto *mime = new QMimeData;
        mime->setData(kLabelDrag, QByteArray());
        drag->setMimeData(mime);
        drag->exec(Qt::MoveAction);
        return true;
    }
    default:
        break;
    }
    // Whatever is dropped on the label switches: a file from the desktop as
    // well as the label's own drag.
    return StepScreen::handleDrop(
               event,
               [](const QMimeData *m) { return m && !m->formats().isEmpty() ? QStringLiteral("Label1") : QString(); },
               [this](const QString &) { Label1_DragDrop(); })
        || QDialog::eventFilter(watched, event);
}

// =========================================================================
// Layout
// =========================================================================

void frmVersion::layoutControls()
{
    const int w = Twips::fromPixels(width());
    const int h = Twips::fromPixels(height());
    const int inner = w - 2 * kMargin;
    int top = kMargin;
    Picture1->setGeometry(Twips::toPixels(QRect(kMargin, top, inner, kPictureHeight)));
    top += kPictureHeight + kMargin;
    Label1->setGeometry(Twips::toPixels(QRect(kMargin, top, inner, 420)));
    top += 420;
    Label2->setGeometry(Twips::toPixels(QRect(kMargin, top, inner, 300)));
    top += 300;
    Label3->setGeometry(Twips::toPixels(QRect(kMargin, top, inner, 300)));
    top += 300 + kMargin / 2;
    Picture2->setGeometry(Twips::toPixels(QRect(w - kMargin - 600, kMargin, 600, 600)));
    // The buttons along the bottom edge, OK on the right; a caption longer
    // than the designed width widens its button rather than being cut.
    const int buttonTop = h - kMargin - kButtonHeight;
    auto widthOf = [](const QPushButton *b) { return qMax(kButtonWidth, Twips::fromPixels(b->sizeHint().width())); };
    const int okWidth = widthOf(Command1[0]);
    const int resetWidth = widthOf(Command1[1]);
    Command1[0]->setGeometry(Twips::toPixels(QRect(w - kMargin - okWidth, buttonTop, okWidth, kButtonHeight)));
    Command1[1]->setGeometry(
        Twips::toPixels(QRect(w - 2 * kMargin - okWidth - resetWidth, buttonTop, resetWidth, kButtonHeight)));
    Text1->setGeometry(Twips::toPixels(QRect(kMargin, top, inner, qMax(0, buttonTop - kMargin - top))));
}

void frmVersion::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutControls();
}

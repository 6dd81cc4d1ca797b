#include "frmMain.h"

#include "QtTranslations.h"
#include "frmAddresConf.h"
#include "ProgressWindow.h"
#include "frmProgress.h"
#include "frmSplash.h"
#include "frmTable.h"
#include "frmTrigger.h"
#include "frmVersion.h"
#include "frmWriteTrigger.h"
#include "library/HandOver.h"
#include "library/clsLibrary.h"
#include "library/gui/ControlName.h"
#include "library/gui/MessageStyle.h"
#include "library/gui/clsLibraryGui.h"
#include "library/mdlGlobals.h"
#include "link/frmComm.h"
#include "mdlMain.h"
#include "model/DeviceMode.h"
#include "shell/contract/StepCode.h"
#include "shell/contract/StepScreen.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 600;
constexpr int kPanelHeight = 88;  // pixels
constexpr int kIconCount = 7;
constexpr int kIconSize = 32;
constexpr int kBlinkMs = 500;
constexpr int kPollMs = 900;

QString iconPath(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ico/") + name + QStringLiteral(".ico");
}

const QPixmap &iconPicture(const QString &name)
{
    static QMap<QString, QPixmap> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, QPixmap(iconPath(name)));
    return it.value();
}

bool isSendSlot(qint32 slot) { return slot % 10 == frmMain::sendStep(slot / 10); }

} // namespace

frmMain::frmMain(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tarnix"));

    auto add = [this](QObject *ctl, const QString &name, qint32 index = -1) {
        ControlName::setName(ctl, name, index);
        m_designed.append(ctl);
    };

    picPanel = new QWidget(this);
    add(picPanel, QStringLiteral("picPanel"));
    // Files are dropped on the header: the window's own surface. The step
    // screens below it take drops themselves or not at all.
    picPanel->setAcceptDrops(true);
    picPanel->installEventFilter(this);
    for (qint32 i : {0, 6}) {
        auto *f = new QFrame(picPanel);
        f->setFrameShape(QFrame::Box);
        Shape1.insert(i, f);
        add(f, QStringLiteral("Shape1"), i);
    }
    Label2.insert(6, new QLabel(QStringLiteral("KV4 Configuration Tool"), picPanel));
    add(Label2[6], QStringLiteral("Label2"), 6);
    Label2.insert(0, new QLabel(picPanel));
    add(Label2[0], QStringLiteral("Label2"), 0);
    QFont big = Label2[0]->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    Label2[0]->setFont(big);
    Label3 = new QLabel(picPanel);
    add(Label3, QStringLiteral("Label3"));
    lSubTitle = new QLabel(picPanel);
    add(lSubTitle, QStringLiteral("lSubTitle"));
    for (qint32 i = 0; i < kIconCount; ++i) {
        auto *icon = new QLabel(picPanel);
        icon->setAlignment(Qt::AlignCenter);
        icon->installEventFilter(this);
        Image1.insert(i, icon);
        add(icon, QStringLiteral("Image1"), i);
        auto *number = new QLabel(QString::number(i + 1), picPanel);
        number->setAlignment(Qt::AlignCenter);
        Label1.insert(i, number);
        add(number, QStringLiteral("Label1"), i);
        setIcon(i, QStringLiteral("gray"));
    }

    Timer1 = new QTimer(this);
    Timer1->setInterval(kBlinkMs);
    add(Timer1, QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setInterval(kPollMs);
    add(Timer2, QStringLiteral("Timer2"));
    connect(Timer2, &QTimer::timeout, this, &frmMain::Timer2_Timer);

    mLog.setLogPath(mdlMain::getUserDataFolder() + QStringLiteral("/Log"));
    mLog.setLogFileName(QStringLiteral("MainForm.log"));
    resize(kWidth, kHeight);
}

frmMain::~frmMain()
{
    if (mComm)
        mComm->CloseComm();
}

// =========================================================================
// Step table
// =========================================================================

void frmMain::setStepScreen(qint32 slot, StepScreen *screen)
{
    if (slot < 0 || slot >= kSlotCount || !screen)
        return;
    const bool known = screens().contains(screen);
    m_steps[size_t(slot)] = screen;
    if (known)
        return;
    screen->setParent(this);
    screen->hide();
    // Keys that still reach a hidden screen press nothing of it.
    screen->installEventFilter(this);
    connect(screen, &StepScreen::ToNextPage, this, [this, screen](qint32 idx) { onToNextPage(screen, idx); });
    connect(screen, &StepScreen::SubTitleChange, this,
            [this, screen](const QString &t) { onSubTitleChange(screen, t); });
    if (m_loaded) {
        screen->OwnerForm = this;
        screen->m_DevData = &m_DevData;
        screen->mComm = mComm;
    }
    placeScreens();
}

StepScreen *frmMain::stepScreen(qint32 slot) const
{
    if (slot < 0 || slot >= kSlotCount)
        return nullptr;
    return m_steps[size_t(slot)].data();
}

QList<StepScreen *> frmMain::screens() const
{
    QList<StepScreen *> out;
    for (const auto &s : m_steps)
        if (s && !out.contains(s.data()))
            out.append(s.data());
    return out;
}

StepScreen *frmMain::currentScreen() const { return stepScreen(mNowIndex); }

QList<QObject *> frmMain::designedControls() const
{
    QList<QObject *> out = m_designed;
    for (StepScreen *s : screens())
        out.append(s);
    return out;
}

qint32 frmMain::confirmationStep(qint32 lMode) { return lMode == 1 ? 6 : 4; }
qint32 frmMain::sendStep(qint32 lMode) { return lMode == 1 ? 7 : 5; }

bool frmMain::transferRunning() const
{
    for (StepScreen *s : screens())
        if (s->TransState())
            return true;
    return false;
}

bool frmMain::sendRunning() const
{
    for (qint32 slot = 0; slot < kSlotCount; ++slot)
        if (StepScreen *s = stepScreen(slot); s && (s->sendsToDevice() || isSendSlot(slot)) && s->TransState())
            return true;
    return false;
}

// =========================================================================
// Load, Initialize, unload
// =========================================================================

void frmMain::setVisible(bool visible)
{
    if (visible && !m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QWidget::setVisible(visible);
}

QString frmMain::tick() const { return QString::number(gLib().win32GetTickCount()); }

void frmMain::Form_Load()
{
    frmSplash *splash = frmSplash::instance();
    splash->showModeless(this);
    QCoreApplication::processEvents();
    splash->setCap(gLib().tranStr(QStringLiteral("VersionCheck")));

    const QString stored = gLib().loadINIParam(QStringLiteral("SYSTEM"), QStringLiteral("Version"), QString());
    if (stored != mdlMain::getAppVersion())
        refreshUserData();
    QCoreApplication::processEvents();

    gLib().Initialize();
    gLib().setLanguageFileName(gLib().loadINIParam(QStringLiteral("SYSTEM"), QStringLiteral("LangFileName"),
                                                   QStringLiteral("JP.txt"), QString(), false));

    splash = frmSplash::instance();
    splash->setCap(gLib().tranStr(QStringLiteral("InitializeStart")));
    splash->setMax(5);
    gLibGui().setTopWindow(splash);

    // The log's folder is made when missing (a log has nowhere else to go).
    mLog.setLogPath(gLib().getIniFilePath(QStringLiteral("Log")));
    mLog.setLogFileName(QStringLiteral("MainForm.log"));
    mLog.putLog(QStringLiteral("Initialize Start ") + tick(), 2);

    splash->setValue(1);
    bLoading = true;

    m_DevData.RefDic().makeRefDictrionary();
    m_DevData.RefDic().makeComboStr();

    mLog.setLogThreshold(1);
    splash->setValue(2);
    splash->setCap(gLib().tranStr(QStringLiteral("ScreenInitializeStart")));
    mLog.putLog(QStringLiteral("Screen Initialize Start ") + tick(), 2);
    dtStart = QDateTime::currentDateTime();

    resize(kWidth, kHeight);
    setFixedSize(kWidth, kHeight);

    mComm = new frmComm(this);

    for (StepScreen *s : screens()) {
        s->OwnerForm = this;
        s->m_DevData = &m_DevData;
        s->mComm = mComm;
    }

    splash->setValue(3);
    translateWindow();

    ChangeStep(0);

    mLog.putLog(QStringLiteral("Screen Initialize End ") + tick(), 2);
    splash->setCap(gLib().tranStr(QStringLiteral("ScreenInitializeEnd")));
    splash->setValue(4);

    Timer1->start();
    Timer2->start();
}

void frmMain::translateWindow()
{
    // Qt's own buttons and dialogs follow the language file, also after a
    // switch from the about box.
    QtTranslations::apply(gLib().LanguageFileName());
    gLibGui().tranForm(this);
    // The language file holds the title alone.
    setWindowTitle(windowTitle() + QStringLiteral("  Version ") + mdlMain::getAppVersion());
}

void frmMain::Initialize()
{
    CheckCommand(mdlMain::commandLine());
    bLoading = false;
    mLog.putLog(QStringLiteral("Initialize End ") + tick(), 2);
    if (frmSplash *splash = frmSplash::loaded(); splash && splash->isVisible()) {
        splash->setValue(5);
        splash->FormClose();
    }
    if (StepScreen *start = stepScreen(0))
        start->setFocus();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // A send half done leaves the device with a part of a configuration.
    if (sendRunning()) {
        event->ignore();
        return;
    }
    // A read-back is left to end; the window closes when it has.
    if (transferRunning()) {
        m_closePending = true;
        event->ignore();
        return;
    }
    unload();
    event->accept();
}

void frmMain::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_closePending = false;
    Timer1->stop();
    Timer2->stop();
    if (mComm)
        mComm->CloseComm();
    // A version stored over a failed refresh would make the failure
    // permanent: the next start would take the folder as filled.
    if (m_storeVersion)
        gLib().saveINIParam(QStringLiteral("SYSTEM"), QStringLiteral("Version"), mdlMain::getAppVersion());
    mLog.putLog(QStringLiteral("Program End."), 2);
}

// =========================================================================
// The per-user data folder
// =========================================================================

QString frmMain::busyReason() const
{
    if (transferRunning())
        return gLib().tranStr(QStringLiteral("A transfer is running. The data folder is not reset."));
    if (m_checking || m_DevData.Loading())
        return gLib().tranStr(QStringLiteral("A setting file is loading. The data folder is not reset."));
    if (mdlMain::userDataRefreshing())
        return gLib().tranStr(QStringLiteral("The data folder is being refreshed already."));
    return QString();
}

bool frmMain::refreshUserData()
{
    if (const QString why = busyReason(); !why.isEmpty()) {
        gLibGui().showMessage(why, MessageStyle::OkExclamation, programName(), QString(), 0, this);
        return false;
    }
    const bool ok = mdlMain::initUserData();
    m_storeVersion = ok;
    // The slots listed the library before it was filled anew.
    if (ok)
        m_DevData.rereadLibrary();
    if (!ok)
        tellRefreshFailure(mdlMain::lastRefreshError());
    return ok;
}

void frmMain::tellRefreshFailure(const QString &why)
{
    const QString text
        = gLib().tranStr(QStringLiteral("The data folder could not be refreshed. It is tried again at the next start."))
        + QStringLiteral("\n\n") + why;
    // The splash stays on top of everything while the start runs: the box
    // waits until it has gone, or it would open unseen under it.
    auto tell = [this, text] { gLibGui().showMessage(text, MessageStyle::OkExclamation, programName(), QString(), 0, this); };
    if (frmSplash *splash = frmSplash::loaded(); splash && splash->isVisible()) {
        // Not from inside the splash's deletion: a turn of the loop later.
        connect(splash, &QObject::destroyed, this, [this, tell] { QTimer::singleShot(0, this, tell); });
        return;
    }
    tell();
}

// =========================================================================
// Steps
// =========================================================================

QString frmMain::modeName() const
{
    switch (m_DevData.DeviceMode()) {
    case 0:
        return gLib().tranStr(QStringLiteral("NormalMode"));
    case 1:
        return gLib().tranStr(QStringLiteral("SimpleMode"));
    case 2:
        return gLib().tranStr(QStringLiteral("CompatiMode"));
    default:
        return QString();
    }
}

void frmMain::showTitles(StepScreen *screen, qint32 step)
{
    for (QFrame *f : std::as_const(Shape1))
        f->setFrameShape(QFrame::Box);
    const QString mode = modeName();
    lSubTitle->clear();
    if (!screen)
        return;
    const qint32 no = screen->StepNo();
    Label3->setText(no >= 2 && no <= 7 && step != 8 ? mode : QString());
    Label2[0]->setText(screen->StepName());
    for (qint32 i = 0; i < kIconCount; ++i)
        setIcon(i, i < no ? QStringLiteral("green") : QStringLiteral("gray"));
}

void frmMain::ChangeStep(qint32 step, Show how)
{
    // Hiding the screen of a running transfer would leave it running unseen.
    if (transferRunning())
        return;
    m_currentStep = step;
    for (StepScreen *s : screens())
        s->hide();
    for (qint32 i = 0; i < kIconCount; ++i)
        setIcon(i, QStringLiteral("gray"));

    const qint32 mode = m_DevData.DeviceMode();
    mNowIndex = 10 * mode + step;
    StepScreen *screen = currentScreen();
    if (screen && mNowIndex == 14)
        screen->setScrRWMode(0);
    else if (screen && mNowIndex == 15)
        screen->setScrRWMode(1);
    showTitles(screen, step);
    if (!screen)
        return;
    placeScreens();
    screen->show();
    screen->raise();
    focusScreen(screen);
    if (how == Show::StartTransfer)
        screen->TransData();
    if (m_closePending && !transferRunning())
        close();
}

void frmMain::focusScreen(StepScreen *screen)
{
    // Hiding the screen that had the keys leaves them with it (Qt finds no
    // other control to hand them to): the shown screen takes them, on the
    // control it last had focused when that one still takes input.
    QWidget *w = screen->focusWidget();
    if (!w || !screen->isAncestorOf(w) || !w->isVisibleTo(screen) || !w->isEnabled())
        w = screen;
    w->setFocus(Qt::OtherFocusReason);
}

void frmMain::BackStep()
{
    const qint32 step = mNowIndex % 10;
    ChangeStep(step < 1 ? 0 : step - 1);
}

void frmMain::RefreshForm()
{
    if (transferRunning()) {
        showTitles(currentScreen(), m_currentStep);
        return;
    }
    ChangeStep(m_currentStep, Show::NoTransfer);
}

void frmMain::onToNextPage(StepScreen *sender, qint32 idx)
{
    // Only the screen on show speaks for the step.
    if (sender != currentScreen())
        return;
    if (idx == StepCode::Exit) {
        close();
        return;
    }
    if (transferRunning())
        return;
    const qint32 mode = m_DevData.DeviceMode();
    const qint32 step = mNowIndex % 10;
    const qint32 confirm = confirmationStep(mode);
    if (step == 0) {
        if (idx == StepCode::Next)
            ChangeStep(step + 1);
        else if (idx == StepCode::ReadBack)
            ChangeStep(8);
        else if (idx == StepCode::FileOpened)
            ChangeStep(confirm);
    } else if (step == 8) {
        if (idx == StepCode::Back)
            ChangeStep(0);
        else if (idx == StepCode::Next)
            ChangeStep(confirm);
    } else if (step == confirm) {
        if (idx == StepCode::Send)
            ChangeStep(sendStep(mode));
        else if (idx == StepCode::Back)
            BackStep();
    } else if (step == sendStep(mode)) {
        if (idx == StepCode::Back)
            BackStep();
    } else {
        if (idx == StepCode::Back)
            BackStep();
        else if (idx == StepCode::Next)
            ChangeStep(step + 1);
    }
}

void frmMain::onSubTitleChange(StepScreen *sender, const QString &sTitle)
{
    if (sender == currentScreen())
        lSubTitle->setText(sTitle);
}

// =========================================================================
// Timers, icons
// =========================================================================

void frmMain::setIcon(qint32 i, const QString &name)
{
    QLabel *icon = Image1.value(i);
    if (!icon)
        return;
    m_iconNames.insert(i, name);
    icon->setPixmap(iconPicture(name).scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QString frmMain::stepIconName(qint32 i) const { return m_iconNames.value(i); }
QString frmMain::stepTitle() const { return Label2.value(0)->text(); }
QString frmMain::modeText() const { return Label3->text(); }
QString frmMain::subTitle() const { return lSubTitle->text(); }

void frmMain::Timer1_Timer()
{
    if (StepScreen *s = currentScreen())
        setIcon(s->StepNo(), bFlick ? QStringLiteral("orange") : QStringLiteral("gray"));
    bFlick = !bFlick;
    if (m_closePending && !transferRunning())
        close();
}

void frmMain::Timer2_Timer()
{
    Timer2->stop();
    // Emptied only while it still holds what was read, so a second copy
    // writing in between keeps its hand-over for the next tick.
    HandOver mailbox;
    const QString text = mailbox.take();
    static QString lastError; // once per reason, not on every tick
    if (mailbox.errorString() != lastError && !mailbox.errorString().isEmpty())
        mLog.putLog(QStringLiteral("Command Recieve failed: ") + mailbox.errorString(), 3);
    lastError = mailbox.errorString();
    if (!text.isEmpty()) {
        mLog.putLog(QStringLiteral("Command Recieve") + text, 2);
        CheckCommand(text);
    }
    if (!m_unloaded)
        Timer2->start();
}

void frmMain::iconClicked(qint32 index)
{
    if (index == m_iconClicks + 1)
        m_iconClicks = index;
    if (m_iconClicks >= 6)
        gLibGui().win32SetBoderStyleSizable(this);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
        || event->type() == QEvent::ShortcutOverride) {
        for (StepScreen *s : screens())
            if (s == watched && (s != currentScreen() || s->isHidden()))
                return true;
    }
    if (watched == picPanel && StepScreen::handleFileDrop(event, [this](const QString &path) { CheckCommand(path); }))
        return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        for (auto it = Image1.cbegin(); it != Image1.cend(); ++it)
            if (it.value() == watched && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                iconClicked(it.key());
    }
    return QWidget::eventFilter(watched, event);
}

// =========================================================================
// Hand-over of setting files
// =========================================================================

namespace {

bool namesSettingFile(const QString &path)
{
    for (const char *ext : {".k4N", ".k4S", ".k4C"})
        if (path.endsWith(QLatin1String(ext), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

void frmMain::CheckCommand(const QString &sCommand)
{
    QString path = sCommand;
    path.remove(u'"');
    // A word that is no file is a switch, handled at start; but a name that
    // can only mean a setting file goes on, so that the user hears it is
    // missing rather than meeting an empty start screen.
    if (path.isEmpty() || (!gLib().FileExists(path) && !namesSettingFile(path)))
        return;
    if (transferRunning()) {
        mLog.putLog(QStringLiteral("Transferring Now. Load File Cancel.") + path, 3);
        return;
    }
    if (m_checking || m_DevData.Loading() || mdlMain::userDataRefreshing()) {
        mLog.putLog(QStringLiteral("Loading Data Now. Next Load File Cancel.") + path, 2);
        return;
    }
    m_checking = true;
    const bool polling = Timer2->isActive();
    Timer2->stop();

    mLog.putLog(QStringLiteral("Load File Start") + path, 2);
    // A file that is not a setting file (or a broken one) is refused before
    // anything of the current configuration is cleared. The check only
    // reads: the register kinds, the file and the program INI stay as they
    // are until the file is really opened.
    bool ok = m_DevData.checkLoad(path);
    if (ok) {
        m_DevData.ClearData();
        ProgressWindow progress(this);
        ok = m_DevData.load(path, &progress);
    }
    if (!ok) {
        const QString why = m_DevData.errorString();
        mLog.putLog(QStringLiteral("Load File Faild"), 2);
        mLog.putLog(why, 2);
        gLibGui().showMessage(gLib().tranStr(QStringLiteral("The file could not be opened:")) + QStringLiteral("\n")
                                  + path + QStringLiteral("\n\n") + why,
                              MessageStyle::OkExclamation, programName(), QString(), 0, this);
    } else {
        ChangeStep(confirmationStep(m_DevData.DeviceMode()));
        mLog.putLog(QStringLiteral("Load File End"), 2);
    }

    m_checking = false;
    if (polling && !m_unloaded)
        Timer2->start();
}

// =========================================================================
// Views the screens open through the owner
// =========================================================================

// The register-map views are not part of the program yet: the requests
// are accepted and show nothing.
void frmMain::ShowTrigger(bool bSimple) { showRegisterPages(RegisterPage::Trigger, bSimple); }
void frmMain::ShowTable(bool bSimple) { showRegisterPages(RegisterPage::Table, bSimple); }

void frmMain::showRegisterPages(RegisterPage page, bool bSimple)
{
    // A page asks for the next one from its button's click, while its own
    // modal loop still runs. Opening the next page there would nest one
    // loop in another on every flip; the request is noted instead and the
    // loop below opens it once the asking page has closed.
    m_pageAsked = page;
    m_pageSimple = bSimple;
    if (m_pagesOpen)
        return;
    m_pagesOpen = true;
    while (m_pageAsked != RegisterPage::None) {
        const RegisterPage now = m_pageAsked;
        const bool simple = m_pageSimple;
        m_pageAsked = RegisterPage::None;
        const qint32 devices = m_DevData.DeviceCount().toInt();
        if (now == RegisterPage::Table)
            frmTable::showModal(this, m_DevData, true, devices, m_DevData.mTriggerAdr, simple);
        else if (m_DevData.DeviceMode() == DeviceMode::Compatible)
            frmWriteTrigger::showModal(this, m_DevData, devices, m_DevData.mlWriteTrigAdr);
        else
            frmTrigger::showModal(this, m_DevData, devices, m_DevData.mTriggerAdr, simple, m_DevData.KV4Version());
    }
    m_pagesOpen = false;
}

void frmMain::ShowCompCode()
{
    frmAddresConf::showModal(this, m_DevData, m_DevData.DeviceCount().toInt(), m_DevData.mlCompCode, true);
}

void frmMain::ShowReadTrigger()
{
    frmAddresConf::showModal(this, m_DevData, m_DevData.DeviceCount().toInt(), m_DevData.mlReadTrigger, false);
}

void frmMain::ShowVersion()
{
    if (!transferRunning()) {
        frmVersion::showModal(this);
        return;
    }
    // Opened from inside a transfer's reply wait, a box that blocks until
    // it closes would hold the transfer still under it (and its time-out
    // would strike when it closes): it opens modal to the window and
    // returns at once, and the transfer goes on.
    auto *box = new frmVersion(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

// =========================================================================
// Layout
// =========================================================================

void frmMain::placeScreens()
{
    const QRect area(0, picPanel->height(), width(), height() - picPanel->height());
    if (area.height() <= 0)
        return;
    for (StepScreen *s : screens())
        s->setGeometry(area);
}

void frmMain::layoutHeader()
{
    const int w = picPanel->width();
    const int h = picPanel->height();
    // The title block is as wide as 35 characters of the title font.
    const int margin = 7;
    const int textWidth = QFontMetrics(Label2[0]->font()).horizontalAdvance(QString(35, u'#'));
    const int block = qMin(textWidth + 2 * margin, w / 2);
    Shape1[0]->setGeometry(2, 2, block, h - 4);
    Label2[6]->setGeometry(margin, 4, block - 2 * margin, 18);
    Label2[0]->setGeometry(margin, 22, block - 2 * margin, 30);
    Label3->setGeometry(margin, 54, block / 2 - margin, 28);
    lSubTitle->setGeometry(block / 2, 54, block / 2 - margin, 28);

    const int left = block + 2 * margin;
    const int cell = qMax(1, (w - left - margin) / kIconCount);
    Shape1[6]->setGeometry(left - margin / 2, 2, cell * kIconCount + margin, h - 4);
    for (qint32 i = 0; i < kIconCount; ++i) {
        const int x = left + i * cell;
        Image1[i]->setGeometry(x + (cell - kIconSize) / 2, 10, kIconSize, kIconSize);
        Label1[i]->setGeometry(x, 10 + kIconSize + 6, cell, 20);
    }
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    picPanel->setGeometry(0, 0, width(), kPanelHeight);
    layoutHeader();
    placeScreens();
}

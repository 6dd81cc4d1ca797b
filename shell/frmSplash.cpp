#include "frmSplash.h"

#include "library/clsLibrary.h"
#include "library/gui/clsLibraryGui.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

QPointer<frmSplash> frmSplash::s_instance;

namespace {

constexpr int kDesignedFadeEnd = 3300;
constexpr int kFadeTick = 50;
constexpr int kFadeStep = 10;
constexpr int kCloseDelay = 1000;
constexpr int kBarHeight = 14;
constexpr int kCaptionHeight = 20;
// The picture area keeps this size when the picture cannot be loaded.
const QSize kDesignedPicture(480, 270);

// SYSTEM/SplashTimer(mSec) of the program INI, the default written back
// when the key is missing.
QString storedSplashTimer()
{
    return gLib().loadINIParam("SYSTEM", "SplashTimer(mSec)", "3300", QString(), false);
}

} // namespace

frmSplash *frmSplash::instance()
{
    if (!s_instance) {
        auto *w = new frmSplash;
        s_instance = w;
        w->load();
    }
    return s_instance;
}

frmSplash *frmSplash::loaded()
{
    return s_instance;
}

frmSplash::frmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("frmSplash");
    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label1->setStyleSheet("color: white; padding-left: 6px;");
    Label1->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->hide();

    Timer1 = new QTimer(this);
    Timer1->setInterval(kDesignedFadeEnd);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::fadeEnd);
    Timer2 = new QTimer(this);
    Timer2->setInterval(kFadeTick);
    connect(Timer2, &QTimer::timeout, this, &frmSplash::fadeTick);
    Timer3 = new QTimer(this);
    Timer3->setInterval(kCloseDelay);
    Timer3->setSingleShot(true);
    connect(Timer3, &QTimer::timeout, this, &frmSplash::unload);
}

frmSplash::~frmSplash()
{
    if (s_instance == this)
        s_instance = nullptr;
    releaseOwner();
}

void frmSplash::releaseOwner()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
    if (!m_owner)
        return;
    QWidget *owner = m_owner;
    m_owner = nullptr;
    if (owner->isVisible())
        owner->activateWindow();
}

bool frmSplash::blocksInputTo(const QWidget *w) const
{
    return m_owner && w && (w == m_owner || m_owner->isAncestorOf(w));
}

namespace {

// What a user does to a window: pointing, typing, dropping.
bool isUserInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
        return true;
    default:
        return false;
    }
}

} // namespace

bool frmSplash::eventFilter(QObject *watched, QEvent *event)
{
    if (m_owner && isUserInput(event->type()) && watched->isWidgetType()
        && blocksInputTo(static_cast<QWidget *>(watched))) {
        // A drag that is refused shows the user it is not taken.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)
            static_cast<QDragMoveEvent *>(event)->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmSplash::load()
{
    Timer1->setInterval(splashTimerInterval(storedSplashTimer()));
    const QPixmap pic(QCoreApplication::applicationDirPath() + "/ico/splash.bmp");
    if (!pic.isNull())
        Picture1->setPixmap(pic);
    m_fading = true;
    m_alpha = 0;
    gLibGui().win32SetLayerdWindow(this);
    gLibGui().win32SetAlpha(this, 0);
    layoutToPicture();
    Timer2->start();
}

void frmSplash::layoutToPicture()
{
    const QPixmap pic = Picture1->pixmap();
    const QSize size = pic.isNull() ? kDesignedPicture : pic.size();
    setFixedSize(size);
    Picture1->setGeometry(0, 0, size.width(), size.height());
    ProgressBar1->setGeometry(0, size.height() - kBarHeight, size.width(), kBarHeight);
    Label1->setGeometry(0, size.height() - kBarHeight - kCaptionHeight, size.width(), kCaptionHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

int frmSplash::splashTimerInterval(const QString &stored)
{
    // A timer takes 1..65535 ms; anything else leaves the designed interval.
    const qint32 v = gLib().ToLong(stored, 0);
    return v >= 1 && v <= 65535 ? v : kDesignedFadeEnd;
}

frmSplash::FadeStep frmSplash::fadeStep(int level)
{
    const int next = level + kFadeStep;
    if (next < 256)
        return {next, next, false};
    return {255, next, true};
}

void frmSplash::fadeTick()
{
    if (!m_fading)
        return;
    const FadeStep s = fadeStep(m_alpha);
    m_alpha = s.next;
    gLibGui().win32SetAlpha(this, s.applied);
    // Started once: restarting it on every later tick would push the end of
    // the fade phase out for ever.
    if (s.opaque && !Timer1->isActive())
        Timer1->start();
}

void frmSplash::fadeEnd()
{
    m_fading = false;
    Timer1->stop();
    // Nothing is left to fade; the tick would only do nothing from now on.
    Timer2->stop();
}

int frmSplash::fadeEndInterval() const
{
    return Timer1->interval();
}

void frmSplash::showModeless(QWidget *owner)
{
    if (owner && owner != this && !m_owner) {
        m_owner = owner;
        qApp->installEventFilter(this);
    }
    show();
    gLibGui().setTopWindow(this);
}

void frmSplash::showModal()
{
    QPointer<frmSplash> self(this);
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    QEventLoop loop;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (self)
        loop.exec();
}

void frmSplash::setCap(const QString &text)
{
    Label1->setText(text);
    if (Label1->isHidden())
        Label1->show();
    QCoreApplication::processEvents();
}

QString frmSplash::caption() const
{
    return Label1->text();
}

bool frmSplash::captionVisible() const
{
    return !Label1->isHidden();
}

bool frmSplash::barVisible() const
{
    return !ProgressBar1->isHidden();
}

qint32 frmSplash::Max() const
{
    return ProgressBar1->maximum();
}

void frmSplash::setMax(qint32 value)
{
    // QProgressBar would drag its minimum down with a maximum below it.
    if (value > ProgressBar1->minimum())
        ProgressBar1->setMaximum(value);
    ProgressBar1->setValue(ProgressBar1->minimum());
}

qint32 frmSplash::Value() const
{
    return ProgressBar1->value();
}

void frmSplash::setValue(qint32 value)
{
    if (ProgressBar1->isHidden())
        ProgressBar1->show();
    if (value <= ProgressBar1->value())
        return;
    // QProgressBar ignores a value above its maximum without a word; the
    // splash answers it by raising the maximum instead.
    if (value > ProgressBar1->maximum())
        ProgressBar1->setMaximum(value);
    else
        ProgressBar1->setValue(value);
}

void frmSplash::FormClose()
{
    if (!Timer3->isActive())
        Timer3->start();
}

void frmSplash::unload()
{
    if (s_instance == this)
        s_instance = nullptr;
    Timer1->stop();
    Timer2->stop();
    hide();
    releaseOwner();
    deleteLater();
}

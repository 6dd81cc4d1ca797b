#include "ActivationWatch.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

ActivationWatch::ActivationWatch() : m_active(QGuiApplication::focusWindow() != nullptr)
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *now) {
        // The window system moves the keys within moments of a close; a
        // user takes longer to reach another program.
        constexpr qint64 kCloseMs = 500;
        if (now)
            m_active = true;
        else if (!m_sinceClose.isValid() || m_sinceClose.elapsed() > kCloseMs)
            m_active = false;
    });
    qApp->installEventFilter(this);
}

bool ActivationWatch::eventFilter(QObject *watched, QEvent *event)
{
    // A window hidden, or taken down after it was hidden (the window system
    // may move the keys only then).
    const bool gone = event->type() == QEvent::Hide
                      || (event->type() == QEvent::PlatformSurface
                          && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
                                 == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed);
    if (gone && watched->isWindowType())
        m_sinceClose.start();
    return false;
}

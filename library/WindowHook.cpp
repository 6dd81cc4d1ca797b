#include "WindowHook.h"

#include "WindowMessageEvent.h"

#include <QEvent>

WindowHook::WindowHook(Sink sink) : m_sink(std::move(sink)) {}

WindowHook::~WindowHook() { detach(); }

bool WindowHook::attach(QObject *target)
{
    if (!target || m_target)
        return false;
    m_target = target;
    target->installEventFilter(this);
    return true;
}

bool WindowHook::detach()
{
    if (!m_target)
        return false;
    m_target->removeEventFilter(this);
    m_target = nullptr;
    return true;
}

bool WindowHook::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target || event->type() < QEvent::User || event->type() > QEvent::MaxUser)
        return false;
    qint32 w = 0, l = 0;
    if (auto *m = dynamic_cast<WindowMessageEvent *>(event)) {
        w = m->wParam();
        l = m->lParam();
    }
    if (m_sink)
        m_sink(qint32(event->type()), w, l);
    return true;
}

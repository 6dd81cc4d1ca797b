#pragma once
// A private message to one of the program's own windows: an event of a type
// from QEvent::User up carrying the two 32-bit parameters a window message
// has. A window hooked by the library (clsLibrary::hookWindow) queues such
// messages instead of handling them; any other event of a type from
// QEvent::User up is queued with both parameters 0.
#include <QEvent>

class WindowMessageEvent : public QEvent
{
public:
    WindowMessageEvent(int type, qint32 wParam, qint32 lParam)
        : QEvent(QEvent::Type(type)), m_wParam(wParam), m_lParam(lParam)
    {
    }
    qint32 wParam() const { return m_wParam; }
    qint32 lParam() const { return m_lParam; }

private:
    qint32 m_wParam;
    qint32 m_lParam;
};

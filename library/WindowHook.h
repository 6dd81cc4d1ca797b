#pragma once
// The event filter behind clsLibrary::hookWindow: on the one watched object
// it takes every event of a type from QEvent::User up (the program's private
// messages) away from the object and hands it to the sink as (type, wParam,
// lParam); every other event goes on unchanged.
//
// Qt's child notifications (ChildAdded, ChildRemoved) are never taken: the
// widgets keep their own books with them, and a splitter or layout that
// missed one would go on using a child that is gone.
#include <QObject>
#include <QPointer>
#include <functional>

class WindowHook : public QObject
{
public:
    using Sink = std::function<void(qint32 uMsg, qint32 wParam, qint32 lParam)>;
    explicit WindowHook(Sink sink);
    ~WindowHook() override;

    // Starts watching `target` (not owned). False, and nothing changes, when
    // an object is already watched (one at a time) or target is null.
    bool attach(QObject *target);
    // Stops watching; false when nothing was watched.
    bool detach();
    // The object watched, or null (also once it has been destroyed).
    QObject *target() const { return m_target; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Sink m_sink;
    QPointer<QObject> m_target;
};

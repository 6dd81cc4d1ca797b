#pragma once
// Whether the program still has the keys, followed while a dialog runs, so
// that a screen knows afterwards whether it may activate its window again
// (without a window manager nobody else does it) or whether the user went
// to another program meanwhile and must not be pulled back.
#include <QElapsedTimer>
#include <QObject>

class ActivationWatch : public QObject
{
public:
    // Starts from whether a window of the program has the keys now.
    ActivationWatch();

    // True while a window of the program has the keys, and when they went
    // nowhere just after a window of the program closed; false when they
    // went nowhere otherwise (the user went to another program).
    bool active() const { return m_active; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_active;
    QElapsedTimer m_sinceClose; // invalid until a window closes
};

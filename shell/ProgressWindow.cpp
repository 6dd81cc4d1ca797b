#include "ProgressWindow.h"

#include "frmProgress.h"

ProgressWindow::ProgressWindow(QWidget *owner) : m_owner(owner) {}

ProgressWindow::~ProgressWindow() { FormClose(); }

void ProgressWindow::showModeless(const QString &sTitle, qint32 lMax)
{
    if (!m_win) {
        m_win = new frmProgress;
        // The window only tells how far the work is: the keyboard stays
        // with the window the user works in.
        m_win->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    m_win->showModeless(m_owner, sTitle, lMax);
}

void ProgressWindow::SetSubTitle(const QString &sTitle)
{
    if (m_win)
        m_win->SetSubTitle(sTitle);
}

qint32 ProgressWindow::Value() const { return m_win ? m_win->Value() : 0; }

void ProgressWindow::setValue(qint32 lValue)
{
    if (m_win)
        m_win->setValue(lValue);
}

qint32 ProgressWindow::Max() const { return m_win ? m_win->Max() : 0; }

void ProgressWindow::FormClose()
{
    if (m_win)
        m_win->FormClose();
    m_win = nullptr;
}
frmProgress *ProgressWindow::window() const { return m_win; }

#pragma once
// The shell's progress window (frmProgress) behind the model's progress
// interface: what a setting-file read or a report export shows while it
// works. The window is made at each showModeless and ends at FormClose (or
// with this object).
#include "model/ProgressSink.h"

#include <QPointer>

class QWidget;
class frmProgress;

class ProgressWindow : public ProgressSink
{
public:
    // owner (not owned; may be nullptr) is the window the progress window
    // belongs to.
    explicit ProgressWindow(QWidget *owner);
    ~ProgressWindow() override;

    void showModeless(const QString &sTitle, qint32 lMax) override;
    void SetSubTitle(const QString &sTitle) override;
    qint32 Value() const override;
    void setValue(qint32 lValue) override;
    qint32 Max() const override;
    void FormClose() override;

    // The window while it is shown; nullptr otherwise.
    frmProgress *window() const;

private:
    QPointer<QWidget> m_owner;
    QPointer<frmProgress> m_win;
};

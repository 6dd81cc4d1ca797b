#pragma once
// The small window with a title, a sub-title and a progress bar that long
// reads and reports show while they work. It stays on top of everything and
// the user cannot close it (close button, window-manager close, Esc): it
// ends only when its user calls FormClose.
#include "library/gui/DesignedWindow.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;

class frmProgress : public QWidget, public DesignedWindow
{
    Q_OBJECT
public:
    // Makes the window (translated, centred, hidden). Nobody owns it until
    // showModeless; FormClose deletes it.
    frmProgress();
    ~frmProgress() override;

    // Sets the bar's maximum to lMax and the title line to sTitle, and shows
    // the window without blocking, owned by Owner (which stays usable unless
    // the caller disables it). Owner may be nullptr.
    void showModeless(QWidget *Owner, const QString &sTitle, qint32 lMax);

    // The bar's position. A value above the maximum raises the maximum to it
    // and leaves the position where it was; a value below the minimum (0)
    // is refused.
    qint32 Value() const;
    void setValue(qint32 value);
    // The bar's maximum; a maximum not above the minimum (0) is refused.
    qint32 Max() const;
    void setMax(qint32 value);

    void SetSubTitle(const QString &sTitle);
    QString title() const;
    QString subTitle() const;

    QList<QObject *> designedControls() const override;

    // Closes the window at once and deletes it (when control returns to the
    // message loop). The object must not be used afterwards.
    void FormClose();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *Picture1 = nullptr;
    QLabel *Title = nullptr;
    QLabel *SubTitle = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPointer<QWidget> m_owner;
    bool m_programClose = false;
};

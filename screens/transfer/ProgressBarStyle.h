#pragma once
// The look of the transfer screens' progress bar: the application's own
// style, which draws the bar as it always does, except that the groove (the
// empty bar under the chunk) is drawn once per size and look and copied
// from then on. The groove's antialiased outline along the whole width cost
// most of each of the twenty-odd paints of a send; the chunk and anything
// else are drawn as before, every time.
#include <QPixmap>
#include <QProxyStyle>
#include <QString>

class ProgressBarStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // A fresh instance of the application's style underneath; nullptr when
    // that style cannot be made again (a bar then keeps the application's
    // style as it is).
    static ProgressBarStyle *forApplication();

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

private:
    explicit ProgressBarStyle(QStyle *base);

    mutable QPixmap m_groove;
    mutable QString m_grooveKey;
};

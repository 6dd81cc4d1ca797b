#include "ProgressBarStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPaintDevice>
#include <QStyleFactory>
#include <QStyleOptionProgressBar>

ProgressBarStyle *ProgressBarStyle::forApplication()
{
    const QStyle *app = QApplication::style();
    QStyle *base = app ? QStyleFactory::create(app->name()) : nullptr;
    if (!base)
        return nullptr;
    return new ProgressBarStyle(base);
}

ProgressBarStyle::ProgressBarStyle(QStyle *base)
    : QProxyStyle(base)
{
}

void ProgressBarStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionProgressBar *>(option);
    if (element != CE_ProgressBarGroove || !bar || !painter || !painter->device() || option->rect.isEmpty()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Everything the groove is drawn from: its size, the pixel ratio, the
    // state, direction and palette.
    const qreal ratio = painter->device()->devicePixelRatio();
    const QString key = QStringLiteral("%1x%2@%3/%4/%5/%6")
                            .arg(option->rect.width())
                            .arg(option->rect.height())
                            .arg(ratio)
                            .arg(int(option->state))
                            .arg(int(option->direction))
                            .arg(option->palette.cacheKey());
    // A style may draw a little beyond the rectangle it is given (a shadow
    // line above it): the picture keeps a margin for that.
    constexpr int kMargin = 2;
    const QPoint margin(kMargin, kMargin);
    if (key != m_grooveKey || m_groove.isNull()) {
        QPixmap picture((option->rect.size() + QSize(2 * kMargin, 2 * kMargin)) * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QStyleOptionProgressBar at(*bar);
        at.rect = QRect(margin, option->rect.size());
        {
            QPainter p(&picture);
            QProxyStyle::drawControl(element, &at, &p, widget);
        }
        m_groove = picture;
        m_grooveKey = key;
    }
    painter->drawPixmap(option->rect.topLeft() - margin, m_groove);
}

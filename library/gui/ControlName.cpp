#include "ControlName.h"

#include "Translatable.h"

#include <QObject>
#include <QVariant>
#include <QWidget>

const char *const ControlName::IndexProperty = "ctlIndex";

void ControlName::setName(QObject *ctl, const QString &name, int index)
{
    if (!ctl)
        return;
    ctl->setObjectName(name);
    ctl->setProperty(IndexProperty, index >= 0 ? QVariant(index) : QVariant());
}

int ControlName::index(const QObject *ctl)
{
    if (!ctl)
        return -1;
    const QVariant v = ctl->property(IndexProperty);
    bool ok = false;
    const int i = v.toInt(&ok);
    return v.isValid() && ok && i >= 0 ? i : -1;
}

int ControlName::keyIndex(const QObject *ctl)
{
    const int i = index(ctl);
    return i < 0 ? 0 : i;
}

QString ControlName::controlKey(const QString &window, const QString &control, int index)
{
    return window + u'-' + control + u'-' + QString::number(index);
}

QString ControlName::controlKey(const QString &window, const QObject *ctl)
{
    if (!ctl)
        return QString();
    return controlKey(window, ctl->objectName(), keyIndex(ctl));
}

QString ControlName::holderName(const QObject *ctl)
{
    for (QObject *p = ctl ? ctl->parent() : nullptr; p; p = p->parent()) {
        auto *w = qobject_cast<QWidget *>(p);
        if (!w)
            continue;
        if (w->isWindow() || dynamic_cast<Translatable *>(w))
            return w->objectName();
    }
    return QString();
}

#include "ControlTranslation.h"

#include "library/clsINI.h"
#include "library/clsLibrary.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QWidget>

QString ControlTranslation::lookUp(clsINI &ini, const QString &section, const QString &key, const QString &current)
{
    return ini.getIniData(section, key, current, false);
}

QString ControlTranslation::fontFamily(const QWidget *w) { return w->font().family(); }

QString ControlTranslation::fontSizeText(const QWidget *w)
{
    double pt = w->font().pointSizeF();
    if (pt <= 0)
        pt = QFontInfo(w->font()).pointSizeF();
    return QLocale::c().toString(pt, 'g', QLocale::FloatingPointShortest);
}

void ControlTranslation::applyFontFamily(QWidget *w, const QString &family)
{
    if (family.isEmpty() || family == fontFamily(w) || !QFontDatabase::hasFamily(family))
        return;
    QFont f = w->font();
    f.setFamily(family);
    w->setFont(f);
}

void ControlTranslation::applyFontSize(QWidget *w, const QString &size)
{
    const double pt = gLib().toSingle(size, -1);
    if (!(pt > 0) || pt == w->font().pointSizeF())
        return;
    QFont f = w->font();
    f.setPointSizeF(pt);
    w->setFont(f);
}

void ControlTranslation::translateFonts(clsINI &ini, QWidget *w, const QString &key)
{
    applyFontFamily(w, lookUp(ini, Font, key, fontFamily(w)));
    applyFontSize(w, lookUp(ini, FontSize, key, fontSizeText(w)));
}

bool ControlTranslation::hasCaption(const QObject *ctl, CaptionKinds kinds)
{
    if (auto *l = qobject_cast<const QLabel *>(ctl))
        return l->pixmap().isNull() && !l->movie();
    if (qobject_cast<const QAbstractButton *>(ctl) || qobject_cast<const QGroupBox *>(ctl))
        return true;
    return kinds == CaptionKinds::WithMenus
        && (qobject_cast<const QMenu *>(ctl) || qobject_cast<const QAction *>(ctl));
}

QString ControlTranslation::captionOf(const QObject *ctl)
{
    if (auto *l = qobject_cast<const QLabel *>(ctl))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(ctl))
        return b->text();
    if (auto *g = qobject_cast<const QGroupBox *>(ctl))
        return g->title();
    if (auto *m = qobject_cast<const QMenu *>(ctl))
        return m->title();
    if (auto *a = qobject_cast<const QAction *>(ctl))
        return a->text();
    return QString();
}

void ControlTranslation::setCaption(QObject *ctl, const QString &text)
{
    if (captionOf(ctl) == text)
        return;
    if (auto *l = qobject_cast<QLabel *>(ctl))
        l->setText(text);
    else if (auto *b = qobject_cast<QAbstractButton *>(ctl))
        b->setText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(ctl))
        g->setTitle(text);
    else if (auto *m = qobject_cast<QMenu *>(ctl))
        m->setTitle(text);
    else if (auto *a = qobject_cast<QAction *>(ctl))
        a->setText(text);
}

#include "frmProgress.h"

#include "library/gui/clsLibraryGui.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

frmProgress::frmProgress()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("frmProgress");
    auto *layout = new QVBoxLayout(this);
    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Title = new QLabel(this);
    Title->setObjectName("Title");
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);
    SubTitle = new QLabel(this);
    SubTitle->setObjectName("SubTitle");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    layout->addWidget(Picture1);
    layout->addWidget(Title);
    layout->addWidget(SubTitle);
    layout->addWidget(ProgressBar1);
    Picture1->hide();
    setFixedWidth(360);
    gLibGui().tranForm(this);
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QList<QObject *> frmProgress::designedControls() const
{
    return {Picture1, Title, SubTitle, ProgressBar1};
}

frmProgress::~frmProgress() = default;

void frmProgress::showModeless(QWidget *Owner, const QString &sTitle, qint32 lMax)
{
    m_owner = Owner;
    setMax(lMax);
    Title->setText(sTitle);
    setWindowTitle(sTitle);
    if (Owner) {
        // Owned: it stays above its owner and goes when the owner goes.
        setParent(Owner, windowFlags());
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    show();
    gLibGui().setTopWindow(this);
}

qint32 frmProgress::Value() const
{
    return ProgressBar1->value();
}

void frmProgress::setValue(qint32 value)
{
    if (value < ProgressBar1->minimum())
        return;
    // QProgressBar ignores a value above its maximum without a word.
    if (value > ProgressBar1->maximum())
        ProgressBar1->setMaximum(value);
    else
        ProgressBar1->setValue(value);
}

qint32 frmProgress::Max() const
{
    return ProgressBar1->maximum();
}

void frmProgress::setMax(qint32 value)
{
    // A maximum below the minimum would drag the minimum along in Qt.
    if (value > ProgressBar1->minimum())
        ProgressBar1->setMaximum(value);
}

void frmProgress::SetSubTitle(const QString &sTitle)
{
    SubTitle->setText(sTitle);
}

QString frmProgress::title() const
{
    return Title->text();
}

QString frmProgress::subTitle() const
{
    return SubTitle->text();
}

void frmProgress::FormClose()
{
    m_programClose = true;
    close();
    deleteLater();
}

void frmProgress::closeEvent(QCloseEvent *event)
{
    if (m_programClose)
        event->accept();
    else
        event->ignore();
}

void frmProgress::keyPressEvent(QKeyEvent *event)
{
    // Esc closes nothing here, whatever a style or a parent dialog expects.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

#include "installer/app/ProgressWindow.h"

#include "installer/InstallerTexts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

ProgressWindow::ProgressWindow(uint64_t totalBytes, std::function<void()> cancel) : m_cancel(std::move(cancel))
{
    const bool ja = InstallerTexts::japanese();
    setWindowTitle(ja ? QStringLiteral("進捗状況") : QStringLiteral("Decompressing..."));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ja ? QStringLiteral("展開中...") : QStringLiteral("Please wait..."), this));
    m_busyBar = new QProgressBar(this);
    m_busyBar->setRange(0, 0); // the looping animation
    m_busyBar->setTextVisible(false);
    m_busyBar->setMaximumHeight(6);
    layout->addWidget(m_busyBar);
    m_name = new QLabel(this);
    m_name->setObjectName("text114");
    m_name->setMinimumWidth(360);
    layout->addWidget(m_name);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("progress111");
    // The range is the archive's packed size while the position counts
    // unpacked bytes; values beyond it are held at the end.
    const uint64_t kb = totalBytes / 1024;
    m_bar->setRange(0, static_cast<int>(kb > 0x7FFFFFFF ? 0x7FFFFFFF : kb));
    layout->addWidget(m_bar);
    auto *cancelButton = new QPushButton(ja ? QStringLiteral("キャンセル") : QStringLiteral("&Cancel"), this);
    cancelButton->setObjectName("button2");
    layout->addWidget(cancelButton, 0, Qt::AlignRight);
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        if (m_cancel)
            m_cancel();
    });
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &ProgressWindow::refresh);
    timer->start(50);
    refresh();
}

void ProgressWindow::setCurrentName(const QString &name)
{
    m_name->setText(name);
}

void ProgressWindow::refresh()
{
    const uint64_t kb = m_kb;
    m_bar->setValue(static_cast<int>(std::min<uint64_t>(kb, static_cast<uint64_t>(m_bar->maximum()))));
    m_busyBar->setVisible(m_busy);
}

void ProgressWindow::closeEvent(QCloseEvent *e)
{
    // The window goes when the worker has ended, never before: the worker
    // may be waiting on a question this window owns.
    if (m_cancel)
        m_cancel();
    e->ignore();
}

void ProgressWindow::reject()
{
    if (m_cancel)
        m_cancel();
}

#include "installer/app/DestinationDialog.h"

#include "installer/Destination.h"
#include "installer/InstallerTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRowHeight = 16;
constexpr int kMaxRows = 16;

bool endsWithSeparator(const QString &s)
{
    return s.endsWith('/') || s.endsWith('\\');
}

} // namespace

DestinationDialog::DestinationDialog(const QString &destination, const QString &baseName,
                                     const QString &archiveFolder, QWidget *parent)
    : QDialog(parent), m_lastAccepted(destination), m_baseName(baseName), m_archiveFolder(archiveFolder)
{
    const bool ja = InstallerTexts::japanese();
    setObjectName("dialog102");
    setWindowTitle(ja ? QStringLiteral("展開先の指定") : QStringLiteral("Confirm Extracting"));
    m_chooser = [](QWidget *p, const QString &title, const QString &start) {
        return QFileDialog::getExistingDirectory(p, title, start, QFileDialog::ShowDirsOnly);
    };

    auto *icon = new QLabel(this);
    icon->setObjectName("icon103");
    icon->setPixmap(style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(32, 32));
    auto *prompt = new QLabel(ja ? QStringLiteral("展開先のフォルダを指定してください(&F):")
                                 : QStringLiteral("Please type the location where you want to place the extracted files."),
                              this);
    prompt->setWordWrap(true);
    m_edit = new QLineEdit(destination, this);
    m_edit->setObjectName("edit109");
    m_edit->setMinimumWidth(360);
    prompt->setBuddy(m_edit);
    auto *browseButton = new QPushButton(ja ? QStringLiteral("参照(&B)...") : QStringLiteral("&Browse..."), this);
    browseButton->setObjectName("button108");
    browseButton->setAutoDefault(false);
    m_archiveName = new QCheckBox(ja ? QStringLiteral("書庫名でフォルダを作成(&K)")
                                     : QStringLiteral("&Create folder as the archive name to extract"),
                                  this);
    m_archiveName->setObjectName("check118");
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(ja ? QStringLiteral("OK") : QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("button1");
    ok->setDefault(true);
    QPushButton *cancel =
        buttons->addButton(ja ? QStringLiteral("キャンセル") : QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName("button2");

    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    auto *right = new QVBoxLayout;
    right->addWidget(prompt);
    auto *line = new QHBoxLayout;
    line->addWidget(m_edit, 1);
    line->addWidget(browseButton);
    right->addLayout(line);
    right->addWidget(m_archiveName);
    top->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    m_list = new QListWidget(this);
    m_list->setObjectName("list118");
    // A tool window below the edit that never takes the focus from it, so
    // typing goes on while it shows.
    m_list->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_list->setAttribute(Qt::WA_ShowWithoutActivating);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMouseTracking(true);
    m_list->setFont(m_edit->font());
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->hide();

    connect(m_edit, &QLineEdit::textEdited, this, &DestinationDialog::userEdited);
    connect(browseButton, &QPushButton::clicked, this, &DestinationDialog::browse);
    connect(m_archiveName, &QCheckBox::clicked, this, &DestinationDialog::archiveNameToggled);
    connect(buttons, &QDialogButtonBox::accepted, this, &DestinationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DestinationDialog::reject);
    connect(m_list, &QListWidget::itemEntered, this, [this](QListWidgetItem *item) { m_list->setCurrentItem(item); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        choose(m_list->row(item));
        closeList();
    });
    m_edit->installEventFilter(this);
    m_edit->setFocus();
}

DestinationDialog::~DestinationDialog()
{
    closeList();
}

QListWidget *DestinationDialog::completionList() const
{
    return m_list->isVisible() ? m_list : nullptr;
}

void DestinationDialog::accept()
{
    // With the list open, OK (and Enter) only close it.
    if (completionList()) {
        closeList();
        return;
    }
    m_accepted = m_edit->text();
    QDialog::accept();
}

void DestinationDialog::reject()
{
    if (completionList()) {
        closeList();
        return;
    }
    QDialog::reject();
}

bool DestinationDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonDblClick) {
        QString t = m_edit->text();
        if (!endsWithSeparator(t))
            t += '/';
        setEditText(t);
        return true;
    }
    if (event->type() != QEvent::KeyPress || !completionList())
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const int count = m_list->count();
    const int current = m_list->currentRow();
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Tab:
        if (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier))
            choose(current <= 0 ? count - 1 : current - 1);
        else
            choose(current < 0 || current + 1 >= count ? 0 : current + 1);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Backtab:
        choose(current <= 0 ? count - 1 : current - 1);
        return true;
    case Qt::Key_PageUp:
        choose(0);
        return true;
    case Qt::Key_PageDown:
        choose(count - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current >= 0)
            choose(current);
        closeList();
        return true;
    case Qt::Key_Escape:
        closeList();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void DestinationDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        closeList();
    QDialog::changeEvent(event);
}

void DestinationDialog::mousePressEvent(QMouseEvent *event)
{
    closeList();
    QDialog::mousePressEvent(event);
}

void DestinationDialog::moveEvent(QMoveEvent *event)
{
    // The list would stay behind where the edit was.
    closeList();
    QDialog::moveEvent(event);
}

void DestinationDialog::userEdited(const QString &text)
{
    if (text.isEmpty()) {
        closeList();
        setEditText(m_lastAccepted);
        return;
    }
    QStringList candidates;
    for (const std::string &c : Destination::completions(text.toStdString(), m_archiveFolder.toStdString()))
        candidates << QString::fromStdString(c);
    if (candidates.isEmpty())
        closeList();
    else
        openList(candidates);
}

void DestinationDialog::browse()
{
    closeList();
    const QString chosen = m_chooser(this, QString::fromStdString(InstallerTexts::string(
                                               InstallerTexts::TextId::SelectFolder)),
                                     m_edit->text());
    if (!chosen.isEmpty())
        setEditText(chosen);
}

void DestinationDialog::archiveNameToggled(bool on)
{
    closeList();
    QString t = m_edit->text();
    if (on) {
        if (!endsWithSeparator(t))
            t += '/';
        t += m_baseName;
    } else {
        if (endsWithSeparator(t))
            t.chop(1);
        const qsizetype at = m_baseName.isEmpty() ? -1 : t.lastIndexOf(m_baseName);
        if (at >= 0 && t.indexOf('/', at) < 0 && t.indexOf('\\', at) < 0)
            t.truncate(at);
        if (!endsWithSeparator(t))
            t += '/';
    }
    setEditText(t);
}

void DestinationDialog::openList(const QStringList &candidates)
{
    m_list->clear();
    m_list->addItems(candidates);
    m_list->setCurrentRow(-1);
    // Just below the edit, a little narrower, a row per entry up to 16.
    const QPoint at = m_edit->mapToGlobal(QPoint(0, m_edit->height()));
    const int rows = std::min<int>(static_cast<int>(candidates.size()), kMaxRows);
    m_list->setGeometry(at.x(), at.y(), std::max(100, m_edit->width() - 20),
                        std::max(48, rows * kRowHeight + 2 * m_list->frameWidth()));
    if (!m_list->isVisible()) {
        m_list->show();
        m_archiveName->setChecked(false);
    }
}

void DestinationDialog::closeList()
{
    if (m_list && m_list->isVisible()) {
        m_list->hide();
        m_list->clear();
    }
}

void DestinationDialog::choose(int row)
{
    if (row < 0 || row >= m_list->count())
        return;
    m_list->setCurrentRow(row);
    setEditText(m_list->item(row)->text());
}

void DestinationDialog::setEditText(const QString &text)
{
    // setText() is no user edit: the list is not rebuilt for it.
    m_edit->setText(text);
    m_edit->setCursorPosition(static_cast<int>(text.size()));
}

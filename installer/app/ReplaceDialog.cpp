#include "installer/app/ReplaceDialog.h"

#include "installer/InstallerTexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMimeDatabase>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

// The icon of a file of that name's type: by its name alone, never by what
// the file holds (the entry is not written yet).
QIcon iconForName(const QString &name, const QStyle *style)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = style->standardIcon(QStyle::SP_FileIcon);
    return icon;
}

} // namespace

ReplaceDialog::ReplaceDialog(const InstallerUi::ReplaceRecord &r, QWidget *parent) : QDialog(parent)
{
    const bool ja = InstallerTexts::japanese();
    setObjectName("dialog119");
    setWindowTitle(ja ? QStringLiteral("ファイル上書きの確認") : QStringLiteral("Confirm File Replace"));
    const QString name = q(r.targetPath.substr(r.targetPath.rfind('/') + 1));

    auto *icon104 = new QLabel(this);
    icon104->setObjectName("icon104");
    icon104->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto *text117 = new QLabel((ja ? QStringLiteral("展開先には既に '%1' のファイルが存在します。") : QStringLiteral("'%1'"))
                                   .arg(name),
                               this);
    text117->setObjectName("text117");
    text117->setTextFormat(Qt::PlainText);
    const QIcon type = iconForName(name, style());
    auto side = [&](const char *iconName, const char *textName, int64_t time, uint64_t size) {
        auto *row = new QHBoxLayout;
        auto *icon = new QLabel(this);
        icon->setObjectName(iconName);
        icon->setPixmap(type.pixmap(32, 32));
        auto *text = new QLabel(q(InstallerTexts::describeFile(time, size)), this);
        text->setObjectName(textName);
        text->setTextFormat(Qt::PlainText);
        row->addSpacing(24);
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        return row;
    };

    auto *texts = new QVBoxLayout;
    texts->addWidget(text117);
    texts->addWidget(new QLabel(ja ? QStringLiteral("現在のファイル")
                                   : QStringLiteral("Would you like to replace the existing file"),
                                this));
    texts->addLayout(side("icon105", "text113", r.existingTime, r.existingSize));
    texts->addWidget(
        new QLabel(ja ? QStringLiteral("に新しい次のファイルを上書きしますか？") : QStringLiteral("with this one?"), this));
    texts->addLayout(side("icon107", "text116", r.entryTime, r.entrySize));
    auto *top = new QHBoxLayout;
    top->addWidget(icon104, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto button = [&](const char *objectName, const QString &text, int answer, bool newer) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(objectName);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, answer, newer] {
            m_answer = answer;
            m_newerOnly = newer;
            done(answer == InstallerUi::Cancel ? Rejected : Accepted);
        });
        return b;
    };
    button("button6", ja ? QStringLiteral("はい(&Y)") : QStringLiteral("&Yes"), InstallerUi::Yes, false)->setDefault(true);
    button("button7", ja ? QStringLiteral("いいえ(&N)") : QStringLiteral("&No"), InstallerUi::No, false);
    button("button110", ja ? QStringLiteral("全て上書き(&A)") : QStringLiteral("Yes to &All"), InstallerUi::YesToAll,
           false);
    button("button112", ja ? QStringLiteral("新しいもののみ(&U)") : QStringLiteral("Newe&r"), InstallerUi::Yes, true);
    button("button115", ja ? QStringLiteral("キャンセル(&C)") : QStringLiteral("&Cancel"), InstallerUi::Cancel, false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

void ReplaceDialog::reject()
{
    // The close box and Escape: Cancel.
    m_answer = InstallerUi::Cancel;
    m_newerOnly = false;
    QDialog::reject();
}

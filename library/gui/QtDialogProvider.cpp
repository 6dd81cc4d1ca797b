#include "QtDialogProvider.h"

#include "MessageStyle.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>

DialogProvider::FileAnswer QtDialogProvider::askFile(const FileRequest &r)
{
    QFileDialog dlg(r.owner, r.title, r.folder);
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(r.save || !r.mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
    if (!r.filters.isEmpty()) {
        dlg.setNameFilters(r.filters);
        dlg.selectNameFilter(r.filters.value(r.filterIndex));
    }
    // The appended extension follows the filter in use, so the dialog's own
    // overwrite question already sees the final name.
    auto suffixFor = [&r](int i) { return r.suffixes.value(i); };
    dlg.setDefaultSuffix(suffixFor(r.filterIndex));
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, &r, suffixFor](const QString &f) {
        dlg.setDefaultSuffix(suffixFor(int(r.filters.indexOf(f))));
    });
    if (!r.fileName.isEmpty())
        dlg.selectFile(r.fileName);

    FileAnswer a;
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return a;
    a.accepted = true;
    a.path = dlg.selectedFiles().first();
    a.filterIndex = r.filters.isEmpty() ? 0 : int(qMax<qsizetype>(0, r.filters.indexOf(dlg.selectedNameFilter())));
    return a;
}

std::optional<QString> QtDialogProvider::askFolder(QWidget *owner, const QString &title, const QString &start)
{
    const QString dir = QFileDialog::getExistingDirectory(owner, title, start);
    if (dir.isEmpty())
        return std::nullopt;
    return dir;
}

std::optional<QColor> QtDialogProvider::askColor(QWidget *owner, QList<QColor> &custom)
{
    // QColorDialog keeps one set of custom colours for the whole process;
    // ours is copied in before and taken back after each dialog.
    const int n = qMin<int>(int(custom.size()), QColorDialog::customCount());
    for (int i = 0; i < n; ++i)
        QColorDialog::setCustomColor(i, custom[i]);
    QColorDialog dlg(owner);
    const bool ok = dlg.exec() == QDialog::Accepted;
    for (int i = 0; i < n; ++i)
        custom[i] = QColorDialog::customColor(i);
    if (!ok)
        return std::nullopt;
    return dlg.selectedColor();
}

std::optional<QFont> QtDialogProvider::askFont(QWidget *owner, const QFont &initial)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, owner);
    if (!ok)
        return std::nullopt;
    return f;
}

int QtDialogProvider::askMessage(QWidget *owner, const QString &prompt, qint32 buttons, const QString &title)
{
    using B = QMessageBox::StandardButton;
    static const QList<QList<B>> sets = {
        {QMessageBox::Ok},
        {QMessageBox::Ok, QMessageBox::Cancel},
        {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore},
        {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
        {QMessageBox::Yes, QMessageBox::No},
        {QMessageBox::Retry, QMessageBox::Cancel},
    };
    const int kind = buttons & MessageStyle::ButtonsMask;
    if (kind >= sets.size())
        return MessageStyle::AnswerNone;
    QMessageBox box(owner);
    box.setText(prompt);
    box.setWindowTitle(title);
    switch (buttons & MessageStyle::IconMask) {
    case MessageStyle::Critical: box.setIcon(QMessageBox::Critical); break;
    case MessageStyle::Question: box.setIcon(QMessageBox::Question); break;
    case MessageStyle::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageStyle::Information: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const QList<B> &set = sets[kind];
    for (B b : set)
        box.addButton(b);
    const int def = (buttons >> MessageStyle::DefaultButtonShift) & MessageStyle::DefaultButtonMask;
    box.setDefaultButton(set.value(def, set.first()));
    // Closing the box counts as its cancel button, as the Escape key does.
    if (set.contains(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (set.size() == 1)
        box.setEscapeButton(set.first());
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return MessageStyle::AnswerOk;
    case QMessageBox::Cancel: return MessageStyle::AnswerCancel;
    case QMessageBox::Abort: return MessageStyle::AnswerAbort;
    case QMessageBox::Retry: return MessageStyle::AnswerRetry;
    case QMessageBox::Ignore: return MessageStyle::AnswerIgnore;
    case QMessageBox::Yes: return MessageStyle::AnswerYes;
    case QMessageBox::No: return MessageStyle::AnswerNo;
    default: return MessageStyle::AnswerNone;
    }
}

#include "QtDialogProvider.h"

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
    const int kind = buttons & 7;
    if (kind >= sets.size())
        return 0;
    QMessageBox box(owner);
    box.setText(prompt);
    box.setWindowTitle(title);
    switch (buttons & 0x70) {
    case 16: box.setIcon(QMessageBox::Critical); break;
    case 32: box.setIcon(QMessageBox::Question); break;
    case 48: box.setIcon(QMessageBox::Warning); break;
    case 64: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const QList<B> &set = sets[kind];
    for (B b : set)
        box.addButton(b);
    const int def = (buttons >> 8) & 3;
    box.setDefaultButton(set.value(def, set.first()));
    // Closing the box counts as its cancel button, as the Escape key does.
    if (set.contains(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (set.size() == 1)
        box.setEscapeButton(set.first());
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return 1;
    case QMessageBox::Cancel: return 2;
    case QMessageBox::Abort: return 3;
    case QMessageBox::Retry: return 4;
    case QMessageBox::Ignore: return 5;
    case QMessageBox::Yes: return 6;
    case QMessageBox::No: return 7;
    default: return 0;
    }
}

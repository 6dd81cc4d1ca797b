#pragma once
// The dialogs of Qt's own widget set (QFileDialog, QColorDialog,
// QFontDialog, QMessageBox), run modally over the owner.
#include "DialogProvider.h"

class QtDialogProvider : public DialogProvider
{
public:
    FileAnswer askFile(const FileRequest &request) override;
    std::optional<QString> askFolder(QWidget *owner, const QString &title, const QString &start) override;
    std::optional<QColor> askColor(QWidget *owner, QList<QColor> &custom) override;
    std::optional<QFont> askFont(QWidget *owner, const QFont &initial) override;
    int askMessage(QWidget *owner, const QString &prompt, qint32 buttons, const QString &title) override;
};

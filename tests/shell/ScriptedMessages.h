#pragma once
// Message boxes answered from a script, for the shell's tests: every box
// asked is kept (prompt, buttons, title) and answered by the next answer
// queued, or by `otherwise` when the queue is empty. The other dialogs are
// cancelled. Installed on gLibGui() for the object's lifetime.
#include "library/gui/DialogProvider.h"
#include "library/gui/clsLibraryGui.h"

#include <QList>

class ScriptedMessages : public DialogProvider
{
public:
    struct Asked {
        QString prompt;
        qint32 buttons;
        QString title;
    };
    QList<Asked> asked;
    QList<int> answers;
    int otherwise = 1;  // OK

    ScriptedMessages() { gLibGui().setDialogProvider(this); }
    ~ScriptedMessages() override { gLibGui().setDialogProvider(nullptr); }

    QStringList prompts() const
    {
        QStringList out;
        for (const Asked &a : asked)
            out << a.prompt;
        return out;
    }

    FileAnswer askFile(const FileRequest &) override { return {}; }
    std::optional<QString> askFolder(QWidget *, const QString &, const QString &) override { return {}; }
    std::optional<QColor> askColor(QWidget *, QList<QColor> &) override { return {}; }
    std::optional<QFont> askFont(QWidget *, const QFont &) override { return {}; }
    int askMessage(QWidget *, const QString &prompt, qint32 buttons, const QString &title) override
    {
        asked.append({prompt, buttons, title});
        return answers.isEmpty() ? otherwise : answers.takeFirst();
    }
};

#pragma once
// A dialog provider for tests: answers each dialog from a script and keeps
// what it was asked. Install it with gLibGui().setDialogProvider.
#include "library/gui/DialogProvider.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// Answers each dialog from a script and keeps what it was asked.
class ScriptedDialogs : public DialogProvider
{
public:
    QList<FileRequest> fileRequests;
    FileAnswer fileAnswer;
    std::optional<QString> folderAnswer;
    QString folderStart;
    std::optional<QColor> colorAnswer;
    QList<QColor> customSeen;
    QList<QColor> customLeft;  // what the "user" leaves as custom colours
    std::optional<QFont> fontAnswer;
    QFont fontSeen;
    int messageAnswer = 0;
    QString messagePrompt, messageTitle;
    qint32 messageButtons = -1;
    // Every message box asked, in order: its text and its title.
    QList<std::pair<QString, QString>> messages;
    // Answers for the next message boxes, first first; messageAnswer once
    // they are used up.
    QList<int> messageAnswers;

    FileAnswer askFile(const FileRequest &r) override
    {
        fileRequests << r;
        return fileAnswer;
    }
    std::optional<QString> askFolder(QWidget *, const QString &, const QString &start) override
    {
        folderStart = start;
        return folderAnswer;
    }
    std::optional<QColor> askColor(QWidget *, QList<QColor> &custom) override
    {
        customSeen = custom;
        if (!customLeft.isEmpty())
            custom = customLeft;
        return colorAnswer;
    }
    std::optional<QFont> askFont(QWidget *, const QFont &initial) override
    {
        fontSeen = initial;
        return fontAnswer;
    }
    int askMessage(QWidget *, const QString &prompt, qint32 buttons, const QString &title) override
    {
        messagePrompt = prompt;
        messageButtons = buttons;
        messageTitle = title;
        messages.append({prompt, title});
        return messageAnswers.isEmpty() ? messageAnswer : messageAnswers.takeFirst();
    }
};


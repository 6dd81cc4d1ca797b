#pragma once
// The standard dialogs the library opens (file open and save, folder,
// colour, font, message box), behind one small interface so that tests can
// answer them without a modal loop. QtDialogProvider is the real one; the
// library's dialog members prepare a request, ask the provider and turn its
// answer into the result their callers rely on (fallbacks on cancel, the
// extension of the chosen filter...).
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

class DialogProvider
{
public:
    virtual ~DialogProvider() = default;

    struct FileRequest {
        QWidget *owner = nullptr;      // not owned; may be null
        bool save = false;             // save dialog (else open)
        QString title;
        QString folder;                // folder the dialog opens in
        QString fileName;              // proposed name (save)
        QStringList filters;           // Qt name filters, "desc (*.a *.b)"
        int filterIndex = 0;           // preselected filter
        QStringList suffixes;          // per filter: extension a save appends
                                       // to a name typed without one ("" none)
        bool mustExist = false;        // open: only an existing file
        bool confirmOverwrite = false; // save: ask before replacing a file
    };
    struct FileAnswer {
        bool accepted = false;
        QString path;                  // the chosen file, absolute
        int filterIndex = 0;           // the filter selected when accepted
    };
    // Runs a file dialog. A cancel (or a dialog that cannot open) answers
    // accepted = false.
    virtual FileAnswer askFile(const FileRequest &request) = 0;

    // The folder chosen, opening on `start`; nullopt on cancel.
    virtual std::optional<QString> askFolder(QWidget *owner, const QString &title, const QString &start) = 0;

    // The colour chosen; nullopt on cancel. `custom` holds the 16 custom
    // colours offered and receives those the user left (also on cancel).
    virtual std::optional<QColor> askColor(QWidget *owner, QList<QColor> &custom) = 0;

    // The font chosen, starting from `initial`; nullopt on cancel.
    virtual std::optional<QFont> askFont(QWidget *owner, const QFont &initial) = 0;

    // A message box: `buttons` in the Basic form (0 OK, 1 OK/Cancel, 2
    // Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel; plus 16
    // critical, 32 question, 48 exclamation, 64 information; plus 0, 256, 512
    // for the first, second, third button as default). Returns the answer: 1
    // OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No; 0 on failure.
    virtual int askMessage(QWidget *owner, const QString &prompt, qint32 buttons, const QString &title) = 0;
};

#pragma once
// The destination dialog: the folder to extract into (edit 109), Browse
// (108) through the folder chooser, "Create folder as the archive name"
// (118), and, while the user types, a list of the matching sub-folders
// that the arrow keys, Tab, Page Up/Down, Enter and the mouse choose from.
#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;

class DestinationDialog : public QDialog
{
    Q_OBJECT
public:
    // Shows the folder chooser: (parent, title, starting folder) -> the
    // chosen folder, "" when none was chosen.
    using FolderChooser = std::function<QString(QWidget *, const QString &, const QString &)>;

    // destination: the text to start from (and to refill an emptied edit
    // with); baseName: the folder name box 118 adds; archiveFolder: where
    // relative text starts from.
    DestinationDialog(const QString &destination, const QString &baseName, const QString &archiveFolder,
                      QWidget *parent = nullptr);
    ~DestinationDialog() override;

    // The text accepted with OK.
    QString destination() const { return m_accepted; }
    // Replaces Qt's folder chooser (QFileDialog::getExistingDirectory).
    void setFolderChooser(FolderChooser chooser) { m_chooser = std::move(chooser); }
    // The completion list while it is open, else nullptr.
    QListWidget *completionList() const;

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void userEdited(const QString &text);
    void browse();
    void archiveNameToggled(bool on);
    void openList(const QStringList &candidates);
    void closeList();
    // Puts row's entry into the edit, caret at the end.
    void choose(int row);
    void setEditText(const QString &text);

    QString m_lastAccepted;
    QString m_baseName;
    QString m_archiveFolder;
    QString m_accepted;
    QLineEdit *m_edit = nullptr;
    QCheckBox *m_archiveName = nullptr;
    QListWidget *m_list = nullptr; // a tool window of its own, owned here
    FolderChooser m_chooser;
};

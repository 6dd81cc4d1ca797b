#pragma once
// The replace question: the file already there and the archive's entry,
// each with its type's icon from the desktop theme, its size and its time;
// Yes, No, Yes to All, Newer and Cancel.
#include "installer/InstallerUi.h"

#include <QDialog>

class ReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ReplaceDialog(const InstallerUi::ReplaceRecord &record, QWidget *parent = nullptr);

    // InstallerUi::Yes, No, YesToAll or Cancel (also for the close box).
    int answer() const { return m_answer; }
    // Newer was chosen: the answer is then Yes.
    bool newerOnly() const { return m_newerOnly; }

    void reject() override;

private:
    int m_answer = InstallerUi::Cancel;
    bool m_newerOnly = false;
};

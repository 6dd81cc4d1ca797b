#pragma once
// The copy dialog of the per-instrument settings: from which instrument
// (the source, proposed by the caller) to which others the settings are to
// be copied. It only collects and reads the numbers; the caller copies.
//
// The destination text is a list of items separated by ",": a number
// ("3") or a range ("2-5"). Numbers outside 0..32 mark nothing, a range is
// kept to 0..32 before it is walked (so "1-2147483647" costs 33 steps), a
// range running downwards marks nothing, anything else is skipped. Only
// 1..31 are handed back, each once, in ascending order.
//
// A source that is not a whole number cannot be copied from: the copy
// button stays disabled until the field holds one.
#include "library/gui/DesignedWindow.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCopy : public QDialog, public DesignedWindow
{
    Q_OBJECT
public:
    explicit frmCopy(QWidget *parent = nullptr);
    ~frmCopy() override;

    // The source number: set by showModal, then read from Text1(0) when the
    // user copies.
    qint32 lSrc = 0;
    // Set to 0 and not used further.
    qint32 lDst = 0;
    // 1 copy, 2 cancelled or closed.
    qint32 ret = 2;

    // Clears the marks, proposes Src as the source and shows the dialog
    // modally over Owner; returns ret once it has closed.
    qint32 showModal(QWidget *Owner, qint32 Src);
    // The marked destinations 1..31, ascending, into dstList (replaced);
    // returns their count.
    qint32 GetDstList(QList<qint32> &dstList) const;

    // The destinations a text names, as GetDstList would give them after a
    // copy with that text.
    static QList<qint32> parseDestinations(const QString &sText);

    // The designed controls (owned by the dialog).
    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QMap<int, QLineEdit *> Text1;
    QLabel *Label2 = nullptr;
    QMap<int, QPushButton *> Command1;

    void Command1_Click(int index);

    QList<QObject *> designedControls() const override;

private:
    using Marks = std::array<bool, 33>;
    static void markText(const QString &sText, Marks &marks);
    static QList<qint32> marked(const Marks &marks);
    void sourceEdited();
    Marks m_marks{};
    QList<QObject *> m_designed;
};

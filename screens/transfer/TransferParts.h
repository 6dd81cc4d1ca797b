#pragma once
// What the send and the read-back screens share: the first and last
// traffic lines, the name of a frame's command, the bounded progress bar
// and the layout of the stacked controls. Stateless; it owns no widget.
#include <QByteArray>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TransferParts
{
public:
    // The first line of every run and the last one.
    static const QByteArray kStartLine; // "********** Start **********"
    static const QByteArray kEndLine;   // "**********  End  **********"

    // "Command" & the frame's code: its first comma-separated field with the
    // STX replaced ("Command90" for a connect frame). "Command" alone for an
    // empty frame.
    static QString commandName(const QByteArray &frame);

    // Progress kept within 0..Max (the bar ignores values outside); a
    // maximum below 0 counts as 0.
    static void setProgressMax(QProgressBar *bar, int max);
    static void setProgressValue(QProgressBar *bar, int value);

    // The stacked layout of a transfer screen of lHeight x lWidth twips,
    // from the bottom up: the status line 100 twips above the exit key,
    // the progress bar 100 above the status line, and the traffic window
    // from its own top down to 100 above the progress bar; each as wide as
    // the screen less twice its own left edge. Sizes that come out negative
    // leave that control as it was.
    static void layoutStack(qint32 lHeight, qint32 lWidth, QPushButton *exitKey, QLabel *status,
                            QProgressBar *bar, QPlainTextEdit *text);
};

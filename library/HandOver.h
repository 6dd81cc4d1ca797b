#pragma once
// The mailbox through which a second copy of the program hands its command
// line to the running copy: the key SYSTEM/COMMAND of the program INI,
// where " " (or nothing) means empty. Only this program reads the key, so
// the text goes in LosslessText's form and a file name cp932 cannot hold
// ("café.k4N") arrives whole.
//
// One hand-over at a time: a second copy writes only into an empty mailbox
// (it waits, a bounded while, for the running copy to take the one before),
// and the running copy empties it only while it still holds what it read.
// Both steps are a look and a write under the INI's lock, so two copies
// started at once, or a copy writing between the running copy's read and
// its clearing write, lose nothing.
#include <QString>

class HandOver
{
public:
    // How long post() waits for the running copy (which looks every 900 ms)
    // to take the hand-over before.
    static constexpr int kWaitMs = 5000;

    // The program INI of the per-user data folder.
    HandOver();
    // Another INI file (tests, or a second data folder).
    explicit HandOver(const QString &iniFile);

    // Puts commandLine into the mailbox. Returns false and sets
    // errorString() when the mailbox stayed full for waitMs or the INI file
    // could not be read or written; nothing was handed over then.
    bool post(const QString &commandLine, int waitMs = kWaitMs);

    // The command line waiting in the mailbox, "" when there is none (blanks
    // around it removed), and the mailbox emptied. Returns "" and sets
    // errorString() when the INI file could not be read, or could not be
    // emptied: the hand-over then stays for a later take(), which is better
    // than taking it again on every look.
    QString take();

    // Why the last post() or take() failed; empty after one that did not.
    QString errorString() const { return m_error; }

private:
    QString m_file;
    QString m_error;
};

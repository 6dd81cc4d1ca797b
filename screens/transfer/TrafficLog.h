#pragma once
// The traffic window of the transfer screens: one line per frame sent and
// per reply, in the readable form of the traffic log (control characters
// as "[STX]", "[CR]"...), the newest line on top.
//
// A send writes some 900 lines; putting each one into the text box at once
// would cost more than the exchange itself (every insertion at the top lays
// the whole document out again). The lines are kept here and the box is
// brought up to date at most every kRefreshMs while the run goes on, and
// at once by flush().
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QPlainTextEdit;

class TrafficLog : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 50;

    // Shows its lines in text (not owned; may go away before this object).
    explicit TrafficLog(QPlainTextEdit *text, QObject *parent = nullptr);

    // The lines become line alone, shown at once.
    void start(const QByteArray &line);
    // Puts line on top.
    void add(const QByteArray &line);
    // Puts a line of the program's own text (not line traffic) on top.
    void addText(const QString &line);
    // Brings the text box up to date now.
    void flush();

private:
    QPointer<QPlainTextEdit> m_text;
    QStringList m_lines; // oldest first
    QTimer m_refresh;
};

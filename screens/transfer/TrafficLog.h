#pragma once
// The traffic window of the transfer screens: one line per frame sent and
// per reply, in the readable form of the traffic log (control characters
// as "[STX]", "[CR]"...), the newest line on top.
//
// A send writes some 900 lines. They are gathered here and put into the
// text box at most every kRefreshMs while the run goes on, and at once by
// flush(): each time the lines that came since go in front of the shown
// text in one edit, so only their own blocks are laid out; the text shown
// before is never set again.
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
    static constexpr int kRefreshMs = 500;

    // Shows its lines in text (not owned; may go away before this object).
    explicit TrafficLog(QPlainTextEdit *text, QObject *parent = nullptr);

    // The text box shows line alone, at once; lines not yet shown are
    // dropped.
    void start(const QByteArray &line);
    // Puts line on top.
    void add(const QByteArray &line);
    // Puts a line of the program's own text (not line traffic) on top.
    void addText(const QString &line);
    // Puts the lines not yet shown on top of the text box now.
    void flush();

signals:
    // After flush() (also when it had nothing new): the moment to bring
    // whatever is shown beside the text box up to date.
    void shown();

private:
    void insertPending();

    QPointer<QPlainTextEdit> m_text;
    QStringList m_pending; // not yet shown, oldest first
    QTimer m_refresh;
};

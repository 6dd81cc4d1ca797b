#include "TrafficLog.h"

#include "model/clsComm.h"
#include "platform/Codepage.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

TrafficLog::TrafficLog(QPlainTextEdit *text, QObject *parent)
    : QObject(parent)
    , m_text(text)
{
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(kRefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &TrafficLog::flush);
    if (m_text) {
        // A traffic window is never edited: an undo history of some 900
        // insertions would only cost memory and time.
        m_text->document()->setUndoRedoEnabled(false);
        // Its lines are frames in plain ASCII: OpenType shaping (kerning
        // pairs, ligatures) changes nothing a reader needs but was the
        // larger part of laying out each new line. Scripts that cannot be
        // shown without it are shaped all the same.
        QFont f = m_text->font();
        f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
        m_text->setFont(f);
    }
}

void TrafficLog::start(const QByteArray &line)
{
    m_refresh.stop();
    m_pending.clear();
    if (m_text)
        m_text->setPlainText(Codepage::fromAnsi(clsComm().ToLogStr(line)));
}

void TrafficLog::add(const QByteArray &line)
{
    addText(Codepage::fromAnsi(clsComm().ToLogStr(line)));
}

void TrafficLog::addText(const QString &line)
{
    m_pending << line;
    if (!m_refresh.isActive())
        m_refresh.start();
}

void TrafficLog::flush()
{
    m_refresh.stop();
    if (m_text && !m_pending.isEmpty())
        insertPending();
    emit shown();
}

void TrafficLog::insertPending()
{
    // The new lines, newest first, go in front of what is shown in one
    // edit: only their own blocks are laid out, the lines below keep
    // theirs.
    QTextDocument *doc = m_text->document();
    const bool empty = doc->isEmpty();
    QString top;
    qsizetype size = 0;
    for (const QString &l : std::as_const(m_pending))
        size += l.size() + 1;
    top.reserve(size);
    for (auto it = m_pending.crbegin(); it != m_pending.crend(); ++it) {
        top += *it;
        top += u'\n';
    }
    if (empty)
        top.chop(1);
    const qsizetype lines = m_pending.size();
    m_pending.clear();
    QTextCursor at(doc);
    at.movePosition(QTextCursor::Start);
    at.insertText(top);
    // A block's layout by default drops its shaped glyphs once laid out, so
    // painting a new line shaped it a second time: keep them for the new
    // lines.
    QTextBlock b = doc->begin();
    for (qsizetype i = 0; i < lines && b.isValid(); ++i, b = b.next())
        b.layout()->setCacheEnabled(true);
}

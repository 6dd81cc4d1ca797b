#include "TrimText.h"

namespace {

template <typename Text, typename Pred>
Text cut(const Text &s, Pred isBlank)
{
    qsizetype from = 0, to = s.size();
    while (from < to && isBlank(s.at(from)))
        ++from;
    while (to > from && isBlank(s.at(to - 1)))
        --to;
    return (from == 0 && to == s.size()) ? s : s.mid(from, to - from);
}

bool spaceOrTab(QChar c) { return c == u' ' || c == u'\t'; }
bool spaceOrTabByte(char c) { return c == ' ' || c == '\t'; }
bool space(QChar c) { return c == u' '; }
bool spaceByte(char c) { return c == ' '; }

} // namespace

QString TrimText::blanks(const QString &s) { return cut(s, spaceOrTab); }
QStringView TrimText::blanks(QStringView s) { return cut(s, spaceOrTab); }
QByteArray TrimText::blanks(const QByteArray &s) { return cut(s, spaceOrTabByte); }
QString TrimText::spaces(const QString &s) { return cut(s, space); }
QByteArray TrimText::spaces(const QByteArray &s) { return cut(s, spaceByte); }

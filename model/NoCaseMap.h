#pragma once
// An ordered map from text to V whose keys compare without regard to
// letter case, as the reference dictionary needs: entries keep the order
// they were added in, a key keeps the spelling it was first added with,
// and adding a key that is already there changes nothing (the first entry
// wins).
#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The form two keys are compared in: letter case folded, nothing else
// (no width or kana folding).
QString noCaseKey(const QString &sKey);

template <typename V>
class NoCaseMap
{
public:
    using Entry = std::pair<QString, V>;

    bool contains(const QString &key) const { return m_index.contains(noCaseKey(key)); }
    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }

    // The value under key; a default V (an empty text, an empty map) when
    // there is none. The reference is good until the map changes.
    const V &value(const QString &key) const
    {
        static const V none{};
        const auto it = m_index.constFind(noCaseKey(key));
        return it == m_index.constEnd() ? none : m_entries[size_t(*it)].second;
    }

    // The value under key, added with v first when the key is new; the
    // value already there when it is not (v is then dropped).
    V &insert(const QString &key, V v = V())
    {
        const QString k = noCaseKey(key);
        const auto it = m_index.constFind(k);
        if (it != m_index.constEnd())
            return m_entries[size_t(*it)].second;
        m_index.insert(k, qsizetype(m_entries.size()));
        m_entries.emplace_back(key, std::move(v));
        return m_entries.back().second;
    }

    // The keys, as first spelled, in the order they were added.
    QStringList keys() const
    {
        QStringList out;
        out.reserve(size());
        for (const Entry &e : m_entries)
            out << e.first;
        return out;
    }

    typename std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

    void clear()
    {
        m_entries.clear();
        m_index.clear();
    }

private:
    std::vector<Entry> m_entries;
    QHash<QString, qsizetype> m_index;
};

// An ordered set of names under the same rules.
using NoCaseSet = NoCaseMap<bool>;

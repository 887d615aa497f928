#include "searchindex.h"

#include <QSet>

namespace {

// Strings of a reading that did not change are still shared with the copy taken before, which spares comparing
// long interpretations on every change of the journal.
bool sameText(const QString& a, const QString& b)
{
    return a.isSharedWith(b) || a == b;
}

bool sameSearchSource(const Reading& a, const Reading& b)
{
    const auto sameChat = [](const auto& x, const auto& y) {
        if (x.has_value() != y.has_value())
            return false;
        return !x || x->isSharedWith(*y) || *x == *y;
    };
    return sameText(a.question, b.question) && sameText(a.interpretation, b.interpretation) && sameChat(a.chat, b.chat)
        && sameText(a.notes, b.notes) && a.cards == b.cards && a.essence == b.essence && a.root == b.root;
}

// How many readings go between two looks at whether to stop: a few milliseconds' work.
constexpr qsizetype stride = 2048;

}

void SearchIndex::readingsChanged(const QList<Reading>& readings)
{
    m_narrowing = false; // a changed reading may match now
    m_lastPassSearched = false;
    m_aligned.clear();
    m_alignedTo = {};
    if (m_searchTexts.size() > 2 * readings.size() + 64) {
        // Texts of deleted readings would pile up in a long session.
        QSet<QUuid> present;
        present.reserve(readings.size());
        for (const auto& reading : readings)
            present.insert(reading.id);
        m_searchTexts.removeIf([&](const auto& entry) { return !present.contains(entry.key()); });
    }
}

void SearchIndex::setFoldedQuery(const QString& foldedQuery, bool sameScope)
{
    m_narrowing = m_lastPassSearched && sameScope && !m_foldedQuery.isEmpty() && foldedQuery.contains(m_foldedQuery);
    if (m_foldedQuery != foldedQuery)
        m_finder = ReadingSearch::Finder(foldedQuery);
    m_foldedQuery = foldedQuery;
}

bool SearchIndex::align(const QList<Reading>& readings, const Stopping& stopping)
{
    // Once per change of the readings, not per key: the lookups and comparisons of the cache cost more than the
    // search. Texts made before a stop stay made.
    if (aligned(readings))
        return true;
    QList<Aligned> aligned;
    aligned.reserve(readings.size());
    for (qsizetype i = 0; i < readings.size(); ++i) {
        if (stopping && i % stride == 0 && stopping())
            return false;
        aligned.append({ searchText(readings[i]).folded, 0 });
    }
    m_aligned = std::move(aligned);
    m_alignedTo = readings;
    return true;
}

bool SearchIndex::beginPass(const QList<Reading>& readings, const Stopping& stopping)
{
    if (m_foldedQuery.isEmpty())
        return true;
    if (!align(readings, stopping))
        return false;
    ++m_pass;
    return true;
}

void SearchIndex::endPass(bool complete)
{
    // A walk that stopped half-way marked only some texts: the next query looks through them all.
    m_lastPassSearched = complete && !m_foldedQuery.isEmpty();
    m_narrowing = false;
}

bool SearchIndex::matches(qsizetype index)
{
    if (m_foldedQuery.isEmpty())
        return true;
    auto& text = m_aligned[index];
    if (m_narrowing && text.matchedInPass != m_pass - 1)
        return false;
    if (!m_finder.in(text.folded))
        return false;
    text.matchedInPass = m_pass;
    return true;
}

const SearchIndex::SearchText& SearchIndex::searchText(const Reading& reading)
{
    auto found = m_searchTexts.find(reading.id);
    if (found == m_searchTexts.end())
        found = m_searchTexts.insert(reading.id, { reading, ReadingSearch::searchText(reading, m_cards).toUtf8() });
    else if (!sameSearchSource(found->source, reading))
        *found = { reading, ReadingSearch::searchText(reading, m_cards).toUtf8() };
    return *found;
}

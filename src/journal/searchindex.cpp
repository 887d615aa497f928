#include "searchindex.h"

#include <QtConcurrent/QtConcurrentRun>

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

}

SearchIndex::SearchIndex(QObject* parent)
    : QObject(parent)
{
    m_prefoldTimer.setSingleShot(true);
    m_prefoldTimer.setInterval(100);
    connect(&m_prefoldTimer, &QTimer::timeout, this, &SearchIndex::prefold);
    // Taken in as soon as they are made, so that the first key finds them in place.
    connect(&m_prefoldWatcher, &QFutureWatcherBase::finished, this, [this] {
        absorbPrefold();
        if (m_journal)
            align();
    });
}

SearchIndex::~SearchIndex()
{
    // The fold holds copies of readings only, but its results must not outlive the index unread.
    m_prefolded.waitForFinished();
}

void SearchIndex::setJournal(Journal* journal)
{
    m_journal = journal;
    m_aligned.clear();
    m_narrowing = false;
}

void SearchIndex::journalChanged()
{
    m_narrowing = false; // a changed reading may match now
    m_aligned.clear();
    if (m_journal && m_searchTexts.size() > 2 * m_journal->readings().size() + 64) {
        // Texts of deleted readings would pile up in a long session.
        absorbPrefold();
        QSet<QUuid> present;
        for (const auto& reading : m_journal->readings())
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

void SearchIndex::beginPass()
{
    if (!m_foldedQuery.isEmpty() && m_journal) {
        ++m_pass;
        align();
    }
}

void SearchIndex::endPass()
{
    m_lastPassSearched = !m_foldedQuery.isEmpty();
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

void SearchIndex::align()
{
    // Once per change of the journal, not per key: the lookups and comparisons of the cache cost more than the search.
    const auto& readings = m_journal->readings();
    if (m_aligned.size() == readings.size())
        return;
    absorbPrefold();
    m_aligned.clear();
    m_aligned.reserve(readings.size());
    for (const auto& reading : readings)
        m_aligned.append({ {}, searchText(reading).folded, 0 });
}

SearchIndex::SearchText& SearchIndex::searchText(const Reading& reading)
{
    auto found = m_searchTexts.find(reading.id);
    if (found == m_searchTexts.end())
        found = m_searchTexts.insert(reading.id, { reading, ReadingSearch::searchText(reading).toUtf8() });
    else if (!sameSearchSource(found->source, reading))
        *found = { reading, ReadingSearch::searchText(reading).toUtf8() };
    return *found;
}

void SearchIndex::prepare()
{
    m_prefoldTimer.stop();
    prefold();
}

void SearchIndex::prefold()
{
    if (!m_journal)
        return;
    if (m_prefolded.isValid() && !m_prefolded.isFinished()) {
        m_prefoldTimer.start(); // asked again during the fold: what changed since is folded once it is done
        return;
    }
    absorbPrefold();
    QList<Reading> pending;
    for (const auto& reading : m_journal->readings()) {
        const auto found = m_searchTexts.constFind(reading.id);
        if (found == m_searchTexts.cend() || !sameSearchSource(found->source, reading))
            pending.append(reading);
    }
    if (pending.isEmpty())
        return;
    m_prefolding = pending;
    // Card names are looked up here: their language is the window's.
    m_prefolded = QtConcurrent::run([pending, cards = LenormandCard::all()] {
        QList<QByteArray> texts;
        texts.reserve(pending.size());
        for (const auto& reading : pending)
            texts.append(ReadingSearch::searchText(reading, cards).toUtf8());
        return texts;
    });
    m_prefoldWatcher.setFuture(m_prefolded);
}

void SearchIndex::absorbPrefold()
{
    if (!m_prefolded.isValid())
        return;
    const auto texts = m_prefolded.result(); // waits when the fold is still running
    m_searchTexts.reserve(m_searchTexts.size() + texts.size());
    for (qsizetype i = 0; i < texts.size() && i < m_prefolding.size(); ++i) {
        const auto& reading = m_prefolding[i];
        // A reading changed since the fold began gets its text made anew when it is searched.
        auto found = m_searchTexts.find(reading.id);
        if (found == m_searchTexts.end())
            m_searchTexts.insert(reading.id, { reading, texts[i], 0 });
        else if (!sameSearchSource(found->source, reading))
            *found = { reading, texts[i], 0 };
    }
    m_prefolded = {};
    m_prefolding.clear();
}

#include "sidebarmodel.h"

#include "cards/readingsearch.h"

#include <QLocale>
#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

SidebarModel::SidebarModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void SidebarModel::setJournal(Journal* journal)
{
    if (m_journal == journal)
        return;
    if (m_journal)
        m_journal->disconnect(this);
    m_journal = journal;
    m_aligned.clear();
    m_narrowing = false;
    if (m_journal)
        connect(m_journal, &Journal::readingsChanged, this, [this] {
            m_narrowing = false; // a changed reading may match now
            m_aligned.clear();
            rebuild();
        });
    rebuild();
    Q_EMIT journalChanged();
}

namespace {

// What a row shows of a reading. A full copy per row costs a dozen reference counts for each of thousands of rows on
// every key of a search.
Reading shown(const Reading& reading)
{
    Reading row;
    row.id = reading.id;
    row.date = reading.date;
    row.question = reading.question;
    row.cards = reading.cards;
    row.parentID = reading.parentID;
    row.notes = reading.notes;
    return row;
}

}

QList<SidebarModel::Row> SidebarModel::layOut() const
{
    QList<Row> rows;
    if (!m_journal)
        return rows;
    // One pass to gather the follow-ups of each base, one to lay out the rows: the journal may hold thousands.
    const auto& readings = m_journal->readings();
    const bool filter = filtering();
    if (!m_foldedQuery.isEmpty()) {
        ++m_pass;
        align();
    }
    QSet<QUuid> bases;
    for (const auto& reading : readings)
        if (!reading.parentID)
            bases.insert(reading.id);
    QHash<QUuid, QList<qsizetype>> followUps; // newest first, as the journal holds them
    for (qsizetype i = 0; i < readings.size(); ++i)
        if (const auto& parent = readings[i].parentID; parent && bases.contains(*parent))
            if (!filter || passes(readings[i], i))
                followUps[*parent].append(i);
    rows.reserve(readings.size());
    for (qsizetype i = 0; i < readings.size(); ++i) {
        const auto& reading = readings[i];
        if (reading.parentID && bases.contains(*reading.parentID))
            continue;
        const bool hit = !filter || passes(reading, i);
        if (reading.parentID) {
            if (hit)
                rows.append({ shown(reading), false, false });
            continue;
        }
        const auto found = followUps.constFind(reading.id);
        if (!hit && found == followUps.cend())
            continue;
        rows.append({ shown(reading), false, !hit });
        if (found == followUps.cend())
            continue;
        for (auto it = found->crbegin(); it != found->crend(); ++it)
            rows.append({ shown(readings[*it]), true, false });
    }
    m_lastPassSearched = !m_foldedQuery.isEmpty();
    m_narrowing = false;
    return rows;
}

bool SidebarModel::contains(const QByteArray& text, const QByteArray& part) const
{
#if defined(__GLIBC__) || defined(Q_OS_MACOS)
    // The C library's search is several times faster than a generic one on long texts.
    return memmem(text.constData(), size_t(text.size()), part.constData(), size_t(part.size())) != nullptr;
#else
    return std::search(text.cbegin(), text.cend(), *m_searcher) != text.cend();
#endif
}

void SidebarModel::align() const
{
    // Once per change of the journal, not per key: the lookups and comparisons of the cache cost more than the search.
    const auto& readings = m_journal->readings();
    if (m_aligned.size() == readings.size())
        return;
    m_aligned.clear();
    m_aligned.reserve(readings.size());
    for (const auto& reading : readings)
        m_aligned.append({ {}, searchText(reading).folded, 0 });
}

bool SidebarModel::passes(const Reading& reading, qsizetype index) const
{
    if (m_card != 0 && !reading.cards.contains(m_card) && reading.essence != m_card && reading.root != m_card)
        return false;
    if (m_foldedQuery.isEmpty())
        return true;
    auto& text = m_aligned[index];
    if (m_narrowing && text.matchedInPass != m_pass - 1)
        return false;
    if (!contains(text.folded, m_queryUtf8))
        return false;
    text.matchedInPass = m_pass;
    return true;
}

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

SidebarModel::SearchText& SidebarModel::searchText(const Reading& reading) const
{
    auto found = m_searchTexts.find(reading.id);
    if (found == m_searchTexts.end())
        found = m_searchTexts.insert(reading.id, { reading, ReadingSearch::searchText(reading).toUtf8() });
    else if (!sameSearchSource(found->source, reading))
        *found = { reading, ReadingSearch::searchText(reading).toUtf8() };
    return *found;
}

void SidebarModel::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    setFilter(ReadingSearch::fold(query.trimmed()), m_card);
}

void SidebarModel::setCard(int card)
{
    if (m_card == card)
        return;
    setFilter(m_foldedQuery, card);
    Q_EMIT cardChanged();
}

void SidebarModel::setFilter(const QString& foldedQuery, int card)
{
    if (m_foldedQuery == foldedQuery && m_card == card)
        return;
    const bool was = filtering();
    m_narrowing
        = m_lastPassSearched && card == m_card && !m_foldedQuery.isEmpty() && foldedQuery.contains(m_foldedQuery);
    m_foldedQuery = foldedQuery;
    // UTF-8 halves the bytes to look through, and a match in it is a match of the text.
    m_queryUtf8 = foldedQuery.toUtf8();
    m_searcher.emplace(m_queryUtf8.cbegin(), m_queryUtf8.cend());
    m_card = card;
    rebuild();
    if (was != filtering())
        Q_EMIT filteringChanged();
}

void SidebarModel::rebuild()
{
    // A change touches a few rows: the list keeps every other row, so the view keeps its delegates, its selection and
    // its scroll position instead of making them all anew.
    if (m_journal && m_searchTexts.size() > 2 * m_journal->readings().size() + 64) {
        // Texts of deleted readings would pile up in a long session.
        QSet<QUuid> present;
        for (const auto& reading : m_journal->readings())
            present.insert(reading.id);
        m_searchTexts.removeIf([&](const auto& entry) { return !present.contains(entry.key()); });
    }
    auto rows = layOut();
    const auto same
        = [](const Row& a, const Row& b) { return a.indented == b.indented && a.reading.id == b.reading.id; };
    const auto before = m_rows.size();
    qsizetype prefix = 0;
    while (prefix < m_rows.size() && prefix < rows.size() && same(m_rows[prefix], rows[prefix]))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < m_rows.size() - prefix && suffix < rows.size() - prefix
        && same(m_rows[m_rows.size() - 1 - suffix], rows[rows.size() - 1 - suffix]))
        ++suffix;
    if (const auto removed = m_rows.size() - prefix - suffix; removed > 0) {
        beginRemoveRows({}, int(prefix), int(prefix + removed - 1));
        m_rows.remove(prefix, removed);
        endRemoveRows();
    }
    if (const auto inserted = rows.size() - prefix - suffix; inserted > 0) {
        beginInsertRows({}, int(prefix), int(prefix + inserted - 1));
        m_rows.insert(prefix, inserted, Row {});
        std::copy(rows.cbegin() + prefix, rows.cbegin() + prefix + inserted, m_rows.begin() + prefix);
        endInsertRows();
    }
    // What a row shows may have changed while it stayed (a hand-edited question, say).
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        auto& row = m_rows[i];
        const auto& fresh = rows[i].reading;
        const bool shownChanged = row.reading.question != fresh.question || row.reading.cards != fresh.cards
            || row.reading.date != fresh.date || row.dimmed != rows[i].dimmed
            || row.reading.notes.isEmpty() != fresh.notes.isEmpty();
        if (!shownChanged)
            continue; // what the row keeps is what it shows, and that is the same
        row.reading = fresh;
        row.dimmed = rows[i].dimmed;
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
    if (before != m_rows.size())
        Q_EMIT countChanged();
}

int SidebarModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SidebarModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return row.reading.displayTitle();
    case ReadingIDRole:
        return row.reading.idText();
    case DetailRole:
        return detail(row.reading);
    case IndentedRole:
        return row.indented;
    case DimmedRole:
        return row.dimmed;
    case HasNotesRole:
        return !row.reading.notes.isEmpty();
    }
    return {};
}

QHash<int, QByteArray> SidebarModel::roleNames() const
{
    return {
        { ReadingIDRole, "readingID" },
        { TitleRole, "title" },
        { DetailRole, "detail" },
        { IndentedRole, "indented" },
        { DimmedRole, "dimmed" },
        { HasNotesRole, "hasNotes" },
    };
}

int SidebarModel::rowOf(const QString& readingID) const
{
    if (readingID.isEmpty())
        return -1;
    const auto id = QUuid::fromString(readingID);
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].reading.id == id)
            return int(i);
    return -1;
}

QString SidebarModel::detail(const Reading& reading)
{
    QStringList symbols;
    for (const auto card : reading.cards)
        symbols.append(LenormandCard::byNumber(card).symbol);
    return symbols.join(u' ') + u"  "_s
        + QLocale().toString(reading.dateTime().toLocalTime().date(), QLocale::ShortFormat);
}

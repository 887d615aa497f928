#include "sidebarmodel.h"

#include "cards/readingsearch.h"

#include <QLocale>

using namespace Qt::StringLiterals;

void SidebarModel::setJournal(Journal* journal)
{
    if (m_journal == journal)
        return;
    if (m_journal)
        m_journal->disconnect(this);
    m_journal = journal;
    m_index.setJournal(journal);
    m_order.clear();
    if (m_journal)
        connect(m_journal, &Journal::readingsChanged, this, [this] {
            m_index.journalChanged();
            m_order.clear();
            rebuild(true);
        });
    rebuild(true);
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
    // A daily card is titled with its date, which its spread tells.
    row.spread = reading.spread;
    return row;
}

bool showsTheSame(const Reading& row, const Reading& reading)
{
    return row.question == reading.question && row.cards == reading.cards && row.date == reading.date
        && row.spread == reading.spread && row.notes.isEmpty() == reading.notes.isEmpty();
}

}

QList<SidebarModel::Slot> SidebarModel::layOut()
{
    QList<Slot> placed;
    if (!m_journal)
        return placed;
    const auto& readings = m_journal->readings();
    if (m_order.isEmpty() && !readings.isEmpty()) {
        // One pass to gather the follow-ups of each base, one to order them: the journal may hold thousands. The
        // order stays until the journal changes, so a key of a search only walks it.
        QSet<QUuid> bases;
        for (const auto& reading : readings)
            if (!reading.parentID)
                bases.insert(reading.id);
        QHash<QUuid, QList<qsizetype>> followUps; // newest first, as the journal holds them
        for (qsizetype i = 0; i < readings.size(); ++i)
            if (const auto& parent = readings[i].parentID; parent && bases.contains(*parent))
                followUps[*parent].append(i);
        m_order.reserve(readings.size());
        for (qsizetype i = 0; i < readings.size(); ++i) {
            const auto& reading = readings[i];
            if (reading.parentID) {
                if (!bases.contains(*reading.parentID))
                    m_order.append({ i, Entry::orphan });
                continue;
            }
            m_order.append({ i, Entry::base });
            if (const auto found = followUps.constFind(reading.id); found != followUps.cend())
                for (auto it = found->crbegin(); it != found->crend(); ++it)
                    m_order.append({ *it, Entry::followUp });
        }
    }
    const bool filter = filtering();
    m_index.beginPass();
    placed.reserve(filter ? 64 : m_order.size());
    for (qsizetype e = 0; e < m_order.size(); ++e) {
        const auto& entry = m_order[e];
        if (entry.kind == Entry::orphan) {
            if (!filter || passes(readings[entry.index], entry.index))
                placed.append({ entry.index, false, false });
            continue;
        }
        if (entry.kind == Entry::followUp)
            continue; // taken with its base
        const bool hit = !filter || passes(readings[entry.index], entry.index);
        placed.append({ entry.index, false, !hit });
        bool anyFollowUp = false;
        for (; e + 1 < m_order.size() && m_order[e + 1].kind == Entry::followUp; ++e) {
            const auto index = m_order[e + 1].index;
            if (!filter || passes(readings[index], index)) {
                placed.append({ index, true, false });
                anyFollowUp = true;
            }
        }
        if (!hit && !anyFollowUp)
            placed.removeLast();
    }
    m_index.endPass();
    return placed;
}

bool SidebarModel::passes(const Reading& reading, qsizetype index)
{
    if (m_card != 0 && !reading.cards.contains(m_card) && reading.essence != m_card && reading.root != m_card)
        return false;
    return m_index.matches(index);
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
    setFilter(m_index.foldedQuery(), card);
    Q_EMIT cardChanged();
}

void SidebarModel::setFilter(const QString& foldedQuery, int card)
{
    if (m_index.foldedQuery() == foldedQuery && m_card == card)
        return;
    const bool was = filtering();
    m_index.setFoldedQuery(foldedQuery, card == m_card);
    m_card = card;
    rebuild(false);
    if (was != filtering())
        Q_EMIT filteringChanged();
}

void SidebarModel::rebuild(bool journalChanged)
{
    // A change touches a few rows: the list keeps every other row, so the view keeps its delegates, its selection and
    // its scroll position instead of making them all anew.
    const auto placed = layOut();
    static const QList<Reading> none;
    const auto& readings = m_journal ? m_journal->readings() : none;
    const auto same = [&](const Row& row, const Slot& slot) {
        return row.indented == slot.indented && row.reading.id == readings[slot.index].id;
    };
    const auto before = m_rows.size();
    qsizetype prefix = 0;
    while (prefix < m_rows.size() && prefix < placed.size() && same(m_rows[prefix], placed[prefix]))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < m_rows.size() - prefix && suffix < placed.size() - prefix
        && same(m_rows[m_rows.size() - 1 - suffix], placed[placed.size() - 1 - suffix]))
        ++suffix;
    if (const auto removed = m_rows.size() - prefix - suffix; removed > 0) {
        beginRemoveRows({}, int(prefix), int(prefix + removed - 1));
        m_rows.remove(prefix, removed);
        endRemoveRows();
    }
    if (const auto inserted = placed.size() - prefix - suffix; inserted > 0) {
        beginInsertRows({}, int(prefix), int(prefix + inserted - 1));
        m_rows.insert(prefix, inserted, Row {});
        for (qsizetype i = prefix; i < prefix + inserted; ++i)
            m_rows[i] = { shown(readings[placed[i].index]), placed[i].indented, placed[i].dimmed };
        endInsertRows();
    }
    // What a row shows may have changed while it stayed (a hand-edited question, say); while only the filter
    // changed, a row's reading is the same and only its dimming can differ.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        auto& row = m_rows[i];
        const auto& slot = placed[i];
        const bool readingChanged = journalChanged && !showsTheSame(row.reading, readings[slot.index]);
        if (!readingChanged && row.dimmed == slot.dimmed)
            continue;
        if (readingChanged)
            row.reading = shown(readings[slot.index]);
        row.dimmed = slot.dimmed;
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
    for (const auto card : reading.cardNumbers())
        symbols.append(LenormandCard::byNumber(card).symbol);
    return symbols.join(u' ') + u"  "_s
        + QLocale().toString(reading.dateTime().toLocalTime().date(), QLocale::ShortFormat);
}

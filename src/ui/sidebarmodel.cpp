#include "sidebarmodel.h"

#include <QLocale>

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
    if (m_journal)
        connect(m_journal, &Journal::readingsChanged, this, &SidebarModel::rebuild);
    rebuild();
    Q_EMIT journalChanged();
}

namespace {

// A row keeps what it shows and no more: every change lays out all rows anew, and copying whole readings with their
// interpretations and conversations would cost the window's thread most of that work.
Reading shown(const Reading& reading)
{
    Reading row;
    row.id = reading.id;
    row.date = reading.date;
    row.question = reading.question;
    row.cards = reading.cards;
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
    QSet<QUuid> bases;
    for (const auto& reading : readings)
        if (!reading.parentID)
            bases.insert(reading.id);
    QHash<QUuid, QList<qsizetype>> followUps; // newest first, as the journal holds them
    for (qsizetype i = 0; i < readings.size(); ++i)
        if (const auto& parent = readings[i].parentID; parent && bases.contains(*parent))
            followUps[*parent].append(i);
    rows.reserve(readings.size());
    for (const auto& reading : readings) {
        if (reading.parentID && bases.contains(*reading.parentID))
            continue;
        rows.append({ shown(reading), false });
        if (reading.parentID)
            continue;
        const auto found = followUps.constFind(reading.id);
        if (found == followUps.cend())
            continue;
        for (auto it = found->crbegin(); it != found->crend(); ++it)
            rows.append({ shown(readings[*it]), true });
    }
    return rows;
}

void SidebarModel::rebuild()
{
    // A change touches a few rows: the list keeps every other row, so the view keeps its delegates, its selection and
    // its scroll position instead of making them all anew.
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
        if (row.reading.question == fresh.question && row.reading.cards == fresh.cards
            && row.reading.date == fresh.date)
            continue;
        row.reading = fresh;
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

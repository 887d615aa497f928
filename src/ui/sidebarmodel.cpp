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

void SidebarModel::rebuild()
{
    beginResetModel();
    const auto before = m_rows.size();
    m_rows.clear();
    if (m_journal) {
        const auto& readings = m_journal->readings();
        QSet<QUuid> bases;
        for (const auto& reading : readings)
            if (!reading.parentID)
                bases.insert(reading.id);
        for (const auto& reading : readings) {
            if (reading.parentID && bases.contains(*reading.parentID))
                continue;
            m_rows.append({ reading, false });
            if (!reading.parentID)
                for (const auto& followUp : m_journal->followUps(reading.id))
                    m_rows.append({ followUp, true });
        }
    }
    endResetModel();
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
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].reading.idText() == readingID.toUpper())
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

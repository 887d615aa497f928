/*
 * Holds one list of the statistics as maps keyed by role name. setRows updates rows in place when
 * their number stays the same, and resets the model otherwise.
 */
#include "statisticsrows.h"

StatisticsRows::StatisticsRows(const QList<QByteArray>& roles, QObject* parent)
    : QAbstractListModel(parent)
{
    // Roles are numbered in the given order: {"number", "symbol"} gives number at Qt::UserRole + 1
    // and symbol at Qt::UserRole + 2.
    for (qsizetype i = 0; i < roles.size(); ++i)
        m_roles.insert(Qt::UserRole + 1 + int(i), roles[i]);
}

void StatisticsRows::setRows(QList<QVariantMap> rows)
{
    if (rows.size() == m_rows.size()) {
        m_rows = std::move(rows);
        // An empty list has no range to report, so no dataChanged is emitted.
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    Q_EMIT countChanged();
}

int StatisticsRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant StatisticsRows::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // An unknown role yields an empty name, and so an invalid QVariant.
    const auto name = m_roles.value(role);
    return name.isEmpty() ? QVariant() : m_rows.at(index.row()).value(QString::fromLatin1(name));
}

#pragma once

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One list of the statistics: rows of figures, each field a role of its own. A recount that keeps the number of rows
// changes them in place, so the view keeps its bars and only their figures move.
class StatisticsRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The statistics make their lists.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // `roles`: the fields every row has, in role order.
    explicit StatisticsRows(const QList<QByteArray>& roles, QObject* parent = nullptr);

    [[nodiscard]] int count() const { return int(m_rows.size()); }
    void setRows(QList<QVariantMap> rows);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override { return m_roles; }

Q_SIGNALS:
    void countChanged();

private:
    QHash<int, QByteArray> m_roles;
    QList<QVariantMap> m_rows;
};

#pragma once

#include "journal/journal.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The rows of the journal's sidebar: each base reading, newest first, followed by its follow-ups, oldest first.
// A follow-up whose base is missing (a hand-edited file) is listed like a base reading, so it stays reachable.
class SidebarModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Journal* journal READ journal WRITE setJournal NOTIFY journalChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ReadingIDRole = Qt::UserRole + 1, // the reading's id text
        TitleRole, // the reading's title as the screens show it, cut when overlong
        DetailRole, // the card symbols, two blanks, the numeric date
        IndentedRole, // true for a follow-up under its base
    };
    Q_ENUM(Role)

    explicit SidebarModel(QObject* parent = nullptr);

    [[nodiscard]] Journal* journal() const { return m_journal; }
    void setJournal(Journal* journal);
    [[nodiscard]] int count() const { return int(m_rows.size()); }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The row of a reading, or -1.
    Q_INVOKABLE [[nodiscard]] int rowOf(const QString& readingID) const;
    // The second line of a row.
    [[nodiscard]] static QString detail(const Reading& reading);

Q_SIGNALS:
    void journalChanged();
    void countChanged();

private:
    struct Row {
        Reading reading;
        bool indented = false;
    };
    [[nodiscard]] QList<Row> layOut() const;
    void rebuild();

    QPointer<Journal> m_journal;
    QList<Row> m_rows;
};

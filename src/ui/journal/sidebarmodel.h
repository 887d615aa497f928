#pragma once

#include "journal/journal.h"
#include "journal/searchindex.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The rows of the journal's sidebar: each base reading, newest first, followed by its follow-ups, oldest first.
// A follow-up whose base is missing (a hand-edited file) is listed like a base reading, so it stays reachable.
// A search or a card narrows the rows to the readings that match; a base that does not match stays, dimmed, above
// a follow-up that does.
class SidebarModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Journal* journal READ journal WRITE setJournal NOTIFY journalChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The search as typed; blank shows every reading.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // Only readings holding this card among their cards, quintessence or root; 0 for any.
    Q_PROPERTY(int card READ card WRITE setCard NOTIFY cardChanged)
    Q_PROPERTY(bool filtering READ filtering NOTIFY filteringChanged)

public:
    enum Role {
        ReadingIDRole = Qt::UserRole + 1, // the reading's id text
        TitleRole, // the reading's title as the screens show it, cut when overlong
        DetailRole, // the card symbols (a tableau: its name), two blanks, the numeric date
        IndentedRole, // true for a follow-up under its base
        DimmedRole, // true for a base that is listed only for a follow-up that matches the filter
        HasNotesRole, // true when the user wrote notes on the reading
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] Journal* journal() const { return m_journal; }
    void setJournal(Journal* journal);
    [[nodiscard]] int count() const { return int(m_rows.size()); }
    [[nodiscard]] QString query() const { return m_query; }
    void setQuery(const QString& query);
    [[nodiscard]] int card() const { return m_card; }
    void setCard(int card);
    [[nodiscard]] bool filtering() const { return !m_index.foldedQuery().isEmpty() || m_card != 0; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Folds the texts of the readings not folded yet on another thread, so that the first key of a search finds them;
    // the search field asks for it when it takes the focus. preparingSearch() stays true until the window's thread
    // has taken them in.
    Q_INVOKABLE void prepareSearch() { m_index.prepare(); }
    [[nodiscard]] bool preparingSearch() const { return m_index.preparing(); }

    // The row of a reading, or -1.
    Q_INVOKABLE [[nodiscard]] int rowOf(const QString& readingID) const;
    // The second line of a row.
    [[nodiscard]] static QString detail(const Reading& reading);

Q_SIGNALS:
    void journalChanged();
    void countChanged();
    void queryChanged();
    void cardChanged();
    void filteringChanged();

private:
    struct Row {
        Reading reading;
        bool indented = false;
        bool dimmed = false;
    };
    // Where a row comes from: the journal's index of its reading. Laying out costs only these until rows are made.
    struct Slot {
        qsizetype index = 0;
        bool indented = false;
        bool dimmed = false;
    };
    // The journal's readings in the sidebar's order, kept while the journal stays as it is: each base with its
    // follow-ups after it, and follow-ups whose base is missing on their own.
    struct Entry {
        qsizetype index = 0;
        enum Kind : quint8 { base, followUp, orphan } kind = base;
    };
    [[nodiscard]] QList<Slot> layOut();
    [[nodiscard]] bool passes(const Reading& reading, qsizetype index);
    void rebuild(bool journalChanged);
    void setFilter(const QString& query, int card);

    QPointer<Journal> m_journal;
    QList<Row> m_rows;
    // Kept while the journal stays as it is.
    QList<Entry> m_order;
    QString m_query;
    int m_card = 0;
    SearchIndex m_index;
};

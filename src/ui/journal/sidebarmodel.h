#pragma once

#include "journal/journal.h"
#include "journal/searchindex.h"
#include "platform/backgroundwork.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The rows of the journal's sidebar: each base reading, newest first, followed by its follow-ups, oldest first.
// A follow-up whose base is missing (a hand-edited file) is listed like a base reading, so it stays reachable.
// A search or a card narrows the rows to the readings that match; a base that does not match stays, dimmed, above
// a follow-up that does.
//
// A journal small enough is laid out at once on the window's thread. A larger one is laid out, and searched, on
// another thread, which hands the new rows back; the window's thread then only moves rows, a frame's work however many
// readings there are, and the rows stay as they were meanwhile. A newer change or key stops the older layout.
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
    // True while the rows are worked out on another thread; they show the journal and search as they were until then.
    Q_PROPERTY(bool settling READ settling NOTIFY settlingChanged)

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

    // Journals of up to this many readings are laid out on the window's thread, within a frame.
    static constexpr qsizetype inlineReadings = 10000;

    using QAbstractListModel::QAbstractListModel;
    ~SidebarModel() override;

    [[nodiscard]] Journal* journal() const { return m_journal; }
    void setJournal(Journal* journal);
    [[nodiscard]] int count() const { return int(m_rows.size()); }
    [[nodiscard]] QString query() const { return m_query; }
    void setQuery(const QString& query);
    [[nodiscard]] int card() const { return m_card; }
    void setCard(int card);
    [[nodiscard]] bool filtering() const { return !m_foldedQuery.isEmpty() || m_card != 0; }
    [[nodiscard]] bool settling() const { return m_settling; }
    // How many readings are still laid out on the window's thread; beyond that, on another thread.
    void setInlineLimit(qsizetype readings) { m_inlineLimit = readings; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Folds the texts of the readings not folded yet on another thread, so that the first key of a search finds them;
    // the search field asks for it when it takes the focus. preparingSearch() stays true until they are folded.
    Q_INVOKABLE void prepareSearch();
    [[nodiscard]] bool preparingSearch() const { return m_preparing; }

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
    void settlingChanged();

private:
    // A row: the index of its reading in m_readings.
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
    // What a layout is made from, taken on the window's thread.
    struct Request {
        QList<Reading> readings;
        QList<Entry> order; // empty: to be made
        QString foldedQuery;
        int card = 0;
        bool sameScope = false;
        bool readingsChanged = false;
    };
    // The new rows and how they differ from the shown ones: the rows from `prefix` on were replaced by `inserted` new
    // ones, and the rows in `changed` (new numbering) show something else now.
    struct Layout {
        QList<Reading> readings;
        QList<Entry> order;
        QList<Slot> rows;
        qsizetype prefix = 0;
        qsizetype removed = 0;
        qsizetype inserted = 0;
        QList<qsizetype> changed;
    };
    // Works out the rows; on any thread, with the index no other thread touches meanwhile. Nothing when stopped.
    [[nodiscard]] static std::optional<Layout> layOut(const Request& request, SearchIndex& index,
        const QList<Reading>& shownReadings, const QList<Slot>& shownRows, const SearchIndex::Stopping& stopping);
    void relayout(bool readingsChanged);
    void apply(Layout layout);
    void setFilter(const QString& foldedQuery, int card);
    void setSettling(bool settling);
    // Ends the work on another thread before the next layout: a fold is waited for when that layout is laid out here,
    // anything else stopped.
    void settle(bool inlineNext);

    QPointer<Journal> m_journal;
    // The readings the rows show, as the journal held them at the last layout.
    QList<Reading> m_readings;
    QList<Slot> m_rows;
    // Kept while the journal stays as it is.
    QList<Entry> m_order;
    QString m_query;
    QString m_foldedQuery;
    int m_card = 0;
    // The journal changed since the rows were last laid out.
    bool m_readingsChanged = false;
    // The card changed since the last layout: a longer query cannot look only at what the last one found.
    bool m_scopeChanged = false;
    bool m_settling = false;
    bool m_preparing = false;
    qsizetype m_inlineLimit = inlineReadings;
    // Used by one thread at a time: the window's, or that of m_work while it runs.
    std::shared_ptr<SearchIndex> m_index = std::make_shared<SearchIndex>();
    BackgroundWork m_work;
};

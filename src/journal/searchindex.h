#pragma once

#include "cards/readingsearch.h"
#include "journal.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

// The journal's readings as the search sees them: each reading's folded search text, made once and kept while the
// texts it was made from stay as they are, and a query looked for in them. A search pass walks the readings by their
// index in the journal; typing on narrows a search, so a pass for a longer query looks only at what the last pass
// found. The texts of a whole journal can be folded ahead, on another thread.
class SearchIndex : public QObject {
    Q_OBJECT

public:
    explicit SearchIndex(QObject* parent = nullptr);
    ~SearchIndex() override;

    void setJournal(Journal* journal);
    // The journal's readings changed: a changed reading may match now, and indexes moved.
    void journalChanged();

    [[nodiscard]] const QString& foldedQuery() const { return m_foldedQuery; }
    // A query already folded (ReadingSearch::fold). `sameScope`: nothing else that decides the rows changed, so a
    // longer query may be looked for only in what the last pass found.
    void setFoldedQuery(const QString& foldedQuery, bool sameScope);

    // Around one walk through the readings: matches() in between, for readings in the journal's order.
    void beginPass();
    [[nodiscard]] bool matches(qsizetype index);
    void endPass();

    // Folds the texts of the readings not folded yet on another thread, so that the first key of a search finds them.
    // preparing() stays true until the texts are taken in.
    void prepare();
    [[nodiscard]] bool preparing() const { return m_prefolded.isValid(); }

private:
    // A reading's folded search text as UTF-8, with the texts it was made from: a change of any of them makes it anew.
    struct SearchText {
        Reading source;
        QByteArray folded;
        quint64 matchedInPass = 0; // the last search pass whose query it contained
    };
    // Fills m_aligned for the journal's readings when it is not filled.
    void align();
    [[nodiscard]] SearchText& searchText(const Reading& reading);
    void prefold();
    // Takes in what the fold on the other thread made; waits for it when it is not done.
    void absorbPrefold();

    QPointer<Journal> m_journal;
    QString m_foldedQuery;
    ReadingSearch::Finder m_finder;
    QHash<QUuid, SearchText> m_searchTexts;
    // The folded texts in the journal's order, while the journal stays as it is; empty after each change.
    QList<SearchText> m_aligned;
    quint64 m_pass = 0;
    bool m_lastPassSearched = false;
    bool m_narrowing = false;
    QTimer m_prefoldTimer;
    QList<Reading> m_prefolding;
    QFuture<QList<QByteArray>> m_prefolded;
    QFutureWatcher<QList<QByteArray>> m_prefoldWatcher;
};

#pragma once

#include "cards/readingsearch.h"

#include <QHash>
#include <QList>
#include <functional>

// The journal's readings as the search sees them: each reading's folded search text, made once and kept while the
// texts it was made from stay as they are, and a query looked for in them. A search pass walks the readings by their
// index in the list it was given; typing on narrows a search, so a pass for a longer query looks only at what the last
// pass found.
//
// It holds no journal and no thread of its own: whoever owns it hands it the readings, on one thread at a time. The
// sidebar folds and searches a large journal on another thread with it, and a small one on the window's.
class SearchIndex {
public:
    // Asked now and then during long work; true stops it.
    using Stopping = std::function<bool()>;

    // The card names the texts are made with: the window's language, also when folded on another thread.
    void setCards(const QList<LenormandCard>& cards) { m_cards = cards; }

    // The readings changed: a changed reading may match now, and indexes moved.
    void readingsChanged(const QList<Reading>& readings);

    [[nodiscard]] const QString& foldedQuery() const { return m_foldedQuery; }
    // A query already folded (ReadingSearch::fold). `sameScope`: nothing else that decides the rows changed, so a
    // longer query may be looked for only in what the last pass found.
    void setFoldedQuery(const QString& foldedQuery, bool sameScope);

    // Makes the texts of `readings` not made yet and lines them up by index; false when stopped before the end.
    bool align(const QList<Reading>& readings, const Stopping& stopping = {});
    // Whether align() has nothing to do for these readings.
    [[nodiscard]] bool aligned(const QList<Reading>& readings) const
    {
        return m_alignedTo.constData() == readings.constData() && m_aligned.size() == readings.size();
    }

    // Around one walk through the readings: matches() in between, for readings by their index. beginPass() is false
    // when stopped while aligning; endPass(false) tells of a walk that did not reach the end.
    bool beginPass(const QList<Reading>& readings, const Stopping& stopping = {});
    [[nodiscard]] bool matches(qsizetype index);
    void endPass(bool complete = true);

private:
    // A reading's folded search text as UTF-8, with the texts it was made from: a change of any of them makes it anew.
    struct SearchText {
        Reading source;
        QByteArray folded;
    };
    // The aligned form: the text and the last search pass whose query it contained.
    struct Aligned {
        QByteArray folded;
        quint64 matchedInPass = 0;
    };
    [[nodiscard]] const SearchText& searchText(const Reading& reading);

    QList<LenormandCard> m_cards = LenormandCard::all();
    QString m_foldedQuery;
    ReadingSearch::Finder m_finder;
    QHash<QUuid, SearchText> m_searchTexts;
    // The folded texts in the readings' order, while they stay as they are; empty after each change.
    QList<Aligned> m_aligned;
    // The list m_aligned was made for, shared: a changed journal is a list of its own, and keeping this one keeps its
    // place from being taken by another.
    QList<Reading> m_alignedTo;
    quint64 m_pass = 0;
    bool m_lastPassSearched = false;
    bool m_narrowing = false;
};

#pragma once

#include "lenormandcard.h"
#include "reading.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>

// The journal's search rule: a reading matches a query when its title, interpretation, conversation, notes or the
// names of its cards contain the query, without regard to case and diacritics ("bar" finds "Bär").
namespace ReadingSearch {
// The text as searches compare it: decomposed, without combining marks, case-folded. Folding costs far more than
// looking for a folded query in a folded text, so callers keep the folded texts of the readings they search often.
[[nodiscard]] QString fold(QStringView text);
// Everything of a reading that a search looks at, folded into one text, with the card names from `cards`.
[[nodiscard]] QString searchText(const Reading& reading, const QList<LenormandCard>& cards = LenormandCard::all());

// A folded query, looked for in many folded texts as UTF-8. Hyperscan looks through a large journal several times
// faster than the C library's memmem, which scans a byte at a time where the query's first letter is common.
class Finder {
public:
    explicit Finder(const QString& foldedQuery = {});
    ~Finder();
    Finder(Finder&&) noexcept;
    Finder& operator=(Finder&&) noexcept;

    // Whether the text holds the query; every text holds an empty one.
    [[nodiscard]] bool in(QByteArrayView foldedText) const;

private:
    struct Engine;
    QByteArray m_query;
    std::unique_ptr<Engine> m_engine;
};

// Whether the reading matches a query typed by the user; a blank query matches every reading.
[[nodiscard]] bool matches(
    const Reading& reading, const QString& query, const QList<LenormandCard>& cards = LenormandCard::all());
}

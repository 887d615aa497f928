#pragma once

#include "lenormandcard.h"
#include "reading.h"

#include <QString>
#include <QStringView>

// The journal's search rule: a reading matches a query when its title, interpretation, conversation, notes or the
// names of its cards contain the query, without regard to case and diacritics ("bar" finds "Bär").
namespace ReadingSearch {
// The text as searches compare it: decomposed, without combining marks, case-folded. Folding costs far more than
// looking for a folded query in a folded text, so callers keep the folded texts of the readings they search often.
[[nodiscard]] QString fold(QStringView text);
// Everything of a reading that a search looks at, folded into one text, with the card names from `cards`.
[[nodiscard]] QString searchText(const Reading& reading, const QList<LenormandCard>& cards = LenormandCard::all());
// Whether the reading matches a query typed by the user; a blank query matches every reading.
[[nodiscard]] bool matches(
    const Reading& reading, const QString& query, const QList<LenormandCard>& cards = LenormandCard::all());
}

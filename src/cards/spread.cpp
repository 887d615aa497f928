/*
 * Describes the layouts of spreads and the relations between their places. Shape gives each kind
 * its grid of rows and columns and the cards laid outside it. Positions are 1-based in reading
 * order, row by row, and the outside cards come after the grid. cell and positionAt convert
 * between positions and grid places; relations builds groups of positions around a focus from that
 * shape, and describe turns a group into text with card names. parseLaidCards turns typed numbers
 * or card names into card numbers, comparing names folded as the search folds them against a table
 * built once from the German and English names.
 */
#include "spread.h"

#include "lenormandcard.h"
#include "readingsearch.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// outside counts the cards laid below the grid, numbered after its last place.
struct Shape {
    int rows;
    int columns;
    int outside;
};

Shape shape(Spread::Kind kind)
{
    switch (kind) {
    case Spread::Kind::Three:
        return { 1, 3, 0 };
    case Spread::Kind::Line5:
        return { 1, 5, 0 };
    case Spread::Kind::Square9:
        return { 3, 3, 0 };
    case Spread::Kind::Tableau9x4:
        return { 4, 9, 0 };
    case Spread::Kind::Tableau8x4Plus4:
        return { 4, 8, 4 };
    case Spread::Kind::Day1:
        break;
    }
    // Day1 gets a grid of one place.
    return { 1, 1, 0 };
}

// Every place of the grid that passes `take`, in reading order.
template <typename Take> QList<int> gridPositions(Spread::Kind kind, Take take)
{
    const auto s = shape(kind);
    QList<int> positions;
    for (int row = 0; row < s.rows; ++row)
        for (int column = 0; column < s.columns; ++column)
            if (take(row, column))
                positions.append(row * s.columns + column + 1);
    return positions;
}

void add(QList<Spread::Group>& groups, Spread::Relation relation, QList<int> positions)
{
    if (!positions.isEmpty())
        groups.append({ relation, std::move(positions) });
}

QString cardName(const QList<qint64>& cards, int position)
{
    // A place beyond the cards laid so far gives an empty name.
    return position >= 1 && position <= cards.size() ? LenormandCard::byNumber(cards[position - 1]).name : QString();
}

}

QList<int> Spread::Relations::positions(Relation relation) const
{
    // Positions of every group of this relation, in group order, repeats kept: for Pair in Line5
    // this gives 1, 2, 2, 3, 3, 4, 4, 5.
    QList<int> all;
    for (const auto& group : groups)
        if (group.relation == relation)
            all.append(group.positions);
    return all;
}

QList<Spread::Relation> Spread::Relations::relationsAt(int position) const
{
    // Each relation appears once, in the order of the first group holding the position.
    QList<Relation> found;
    for (const auto& group : groups)
        if (group.positions.contains(position) && !found.contains(group.relation))
            found.append(group.relation);
    return found;
}

QString Spread::Group::label() const
{
    // Fills %1 and %2 with the group's two positions. A group of any other size gets an empty
    // label.
    const auto pair = [this](const char* text) {
        return positions.size() == 2 ? QCoreApplication::translate("Spread", text).arg(positions[0]).arg(positions[1])
                                     : QString();
    };
    switch (relation) {
    case Relation::Touching:
        return QCoreApplication::translate("Spread", "berührt");
    case Relation::Near:
        return QCoreApplication::translate("Spread", "nah");
    case Relation::Far:
        return QCoreApplication::translate("Spread", "fern");
    case Relation::Left:
        return QCoreApplication::translate("Spread", "Links (dahinter)");
    case Relation::Right:
        return QCoreApplication::translate("Spread", "Rechts (davor)");
    case Relation::Above:
        return QCoreApplication::translate("Spread", "Darüber (Gedanken)");
    case Relation::Below:
        return QCoreApplication::translate("Spread", "Darunter (was wirklich ist)");
    case Relation::Row:
        return QCoreApplication::translate("Spread", "Reihe");
    case Relation::Column:
        return QCoreApplication::translate("Spread", "Spalte");
    case Relation::KnightMove:
        return QCoreApplication::translate("Spread", "Rösselsprung");
    case Relation::DiagonalDown:
        return QCoreApplication::translate("Spread", "Diagonale nach rechts unten");
    case Relation::DiagonalUp:
        return QCoreApplication::translate("Spread", "Diagonale nach rechts oben");
    case Relation::MirrorColumn:
        return QCoreApplication::translate("Spread", "Spiegelung an der mittleren Spalte");
    case Relation::MirrorRow:
        return QCoreApplication::translate("Spread", "Spiegelung an der mittleren Reihe");
    case Relation::MirrorCentre:
        return QCoreApplication::translate("Spread", "Spiegelung durch die Mitte");
    case Relation::HouseChain:
        return QCoreApplication::translate("Spread", "Häuserkette");
    case Relation::Corners:
        return QCoreApplication::translate("Spread", "Ecken");
    case Relation::FateCards:
        return QCoreApplication::translate("Spread", "Schicksalskarten");
    case Relation::Centre:
        return QCoreApplication::translate("Spread", "Mitte");
    case Relation::ThoughtsRow:
        return QCoreApplication::translate("Spread", "Obere Reihe (Gedanken)");
    case Relation::RealRow:
        return QCoreApplication::translate("Spread", "Mittlere Reihe (was wirklich ist)");
    case Relation::CarryingRow:
        return QCoreApplication::translate("Spread", "Untere Reihe (was trägt)");
    case Relation::PastColumn:
        return QCoreApplication::translate("Spread", "Linke Spalte (Vergangenheit)");
    case Relation::PresentColumn:
        return QCoreApplication::translate("Spread", "Mittlere Spalte (Gegenwart)");
    case Relation::FutureColumn:
        return QCoreApplication::translate("Spread", "Rechte Spalte (Zukunft)");
    case Relation::SquareDiagonalDown:
        return QCoreApplication::translate("Spread", "Diagonale 1 – 5 – 9");
    case Relation::SquareDiagonalUp:
        return QCoreApplication::translate("Spread", "Diagonale 3 – 5 – 7");
    case Relation::Pair:
        return pair(QT_TRANSLATE_NOOP("Spread", "Paar %1 + %2"));
    case Relation::MirrorPair:
        return pair(QT_TRANSLATE_NOOP("Spread", "Spiegelpaar %1 + %2"));
    }
    return {};
}

QList<Spread::Kind> Spread::choices()
{
    // Day1 is left out of the choices but still has an id and a label.
    return { Kind::Three, Kind::Line5, Kind::Square9, Kind::Tableau9x4, Kind::Tableau8x4Plus4 };
}

int Spread::cardCount(Kind kind)
{
    const auto s = shape(kind);
    // Both tableaux come to 36: 4 × 9 + 0 and 4 × 8 + 4.
    return s.rows * s.columns + s.outside;
}

int Spread::rows(Kind kind)
{
    return shape(kind).rows;
}

int Spread::columns(Kind kind)
{
    return shape(kind).columns;
}

int Spread::outsideGrid(Kind kind)
{
    return shape(kind).outside;
}

bool Spread::isTableau(Kind kind)
{
    return kind == Kind::Tableau9x4 || kind == Kind::Tableau8x4Plus4;
}

bool Spread::showsQuintessence(Kind kind)
{
    return !isTableau(kind);
}

QString Spread::storedId(Kind kind)
{
    // Three has the empty id, so fromStoredId maps an empty text to Three.
    switch (kind) {
    case Kind::Three:
        break;
    case Kind::Line5:
        return u"line5"_s;
    case Kind::Square9:
        return u"square9"_s;
    case Kind::Tableau9x4:
        return u"tableau9x4"_s;
    case Kind::Tableau8x4Plus4:
        return u"tableau8x4+4"_s;
    case Kind::Day1:
        return u"day1"_s;
    }
    return {};
}

std::optional<Spread::Kind> Spread::fromStoredId(QStringView id)
{
    // A text that matches no kind gives nullopt.
    for (const auto kind :
        { Kind::Three, Kind::Line5, Kind::Square9, Kind::Tableau9x4, Kind::Tableau8x4Plus4, Kind::Day1 })
        if (id == storedId(kind))
            return kind;
    return std::nullopt;
}

QString Spread::label(Kind kind)
{
    switch (kind) {
    case Kind::Three:
        return QCoreApplication::translate("Spread", "Drei Karten");
    case Kind::Line5:
        return QCoreApplication::translate("Spread", "Fünf Karten");
    case Kind::Square9:
        return QCoreApplication::translate("Spread", "Neun Karten");
    case Kind::Tableau9x4:
        return QCoreApplication::translate("Spread", "Große Tafel 9 × 4");
    case Kind::Tableau8x4Plus4:
        return QCoreApplication::translate("Spread", "Große Tafel 8 × 4 + 4");
    case Kind::Day1:
        return QCoreApplication::translate("Spread", "Tageskarte");
    }
    return {};
}

Spread::Cell Spread::cell(Kind kind, int position)
{
    const auto s = shape(kind);
    const auto index = position - 1;
    // Positions outside 1 to cardCount give no place: row and column -1.
    if (index < 0 || index >= cardCount(kind))
        return { -1, -1, false };
    if (index < s.rows * s.columns)
        return { index / s.columns, index % s.columns, true };
    // Outside cards are centred under the grid. In 8 × 4 + 4 they start at column (8 − 4) / 2 = 2,
    // so position 33 lies at row 4, column 2 and position 36 at column 5.
    return { s.rows, (s.columns - s.outside) / 2 + index - s.rows * s.columns, false };
}

int Spread::positionAt(Kind kind, int row, int column)
{
    const auto s = shape(kind);
    // 0 marks a place off the grid, since no position is 0.
    if (row < 0 || row >= s.rows || column < 0 || column >= s.columns)
        return 0;
    return row * s.columns + column + 1;
}

std::optional<int> Spread::distance(Kind kind, int a, int b)
{
    const auto x = cell(kind, a);
    const auto y = cell(kind, b);
    if (!x.inGrid || !y.inGrid)
        return std::nullopt;
    // Steps a king would take: in 9 × 4, positions 1 (0, 0) and 12 (1, 2) are 2 apart. A card
    // outside the grid has no distance.
    return std::max(std::abs(x.row - y.row), std::abs(x.column - y.column));
}

std::optional<Spread::Relation> Spread::ring(int distance)
{
    if (distance <= 0)
        return std::nullopt;
    // 1 is touching, 2 is near, and 3 or more is far. 0, the focus itself, has no ring.
    return distance == 1 ? Relation::Touching : distance == 2 ? Relation::Near : Relation::Far;
}

bool Spread::inOwnHouse(const QList<qint64>& cards, int position)
{
    // Card 7 at position 7 lies in its own house.
    return position >= 1 && position <= cards.size() && cards[position - 1] == position;
}

QList<int> Spread::houseChain(const QList<qint64>& cards, int position)
{
    QList<int> chain;
    // From a position, the chain goes to the position where the card of that number lies. If card
    // 5 lies at 12, card 12 at 3 and card 3 at 5, the chain from 5 is 5, 12, 3, and it ends when a
    // house repeats or its card is not laid.
    int house = position;
    while (house >= 1 && house <= cards.size() && !chain.contains(house)) {
        chain.append(house);
        house = int(cards.indexOf(qint64(house))) + 1; // 0 when the card of this house is not laid
    }
    return chain;
}

QString Spread::houseLabel(int house)
{
    return QCoreApplication::translate("Spread", "Haus %1 (%2)").arg(house).arg(LenormandCard::byNumber(house).name);
}

Spread::Relations Spread::relations(Kind kind, const QList<qint64>& cards, int focus)
{
    Relations result;
    result.focus = focus;
    // These kinds have no relations: only the focus is set.
    if (kind == Kind::Three || kind == Kind::Day1)
        return result;

    const auto s = shape(kind);
    const bool tableau = isTableau(kind);
    auto& groups = result.groups;
    const auto at = cell(kind, focus);
    // A focus outside the grid, such as a fate card, gets no grid relations, but a tableau still
    // gives it its house chain and the fixed groups below.
    if (at.inGrid) {
        const auto fr = at.row;
        const auto fc = at.column;
        if (tableau) {
            // Each ring leaves out the focus, as ring(0) is nullopt.
            for (const auto relation : { Relation::Touching, Relation::Near, Relation::Far })
                add(groups, relation, gridPositions(kind, [&](int r, int c) {
                    return ring(std::max(std::abs(r - fr), std::abs(c - fc))) == relation;
                }));
            // Listed in reading order, so Left runs from the far edge toward the focus.
            add(groups, Relation::Left, gridPositions(kind, [&](int r, int c) { return r == fr && c < fc; }));
            add(groups, Relation::Right, gridPositions(kind, [&](int r, int c) { return r == fr && c > fc; }));
            add(groups, Relation::Above, gridPositions(kind, [&](int r, int c) { return c == fc && r < fr; }));
            add(groups, Relation::Below, gridPositions(kind, [&](int r, int c) { return c == fc && r > fr; }));
        } else {
            // Spreads smaller than a tableau name whole rows and columns instead of rings.
            add(groups, Relation::Row, gridPositions(kind, [&](int r, int c) { return r == fr && c != fc; }));
            add(groups, Relation::Column, gridPositions(kind, [&](int r, int c) { return c == fc && r != fr; }));
        }
        add(groups, Relation::KnightMove, gridPositions(kind, [&](int r, int c) {
            const auto dr = std::abs(r - fr);
            const auto dc = std::abs(c - fc);
            return (dr == 1 && dc == 2) || (dr == 2 && dc == 1);
        }));
        // Places on the line through the focus that falls to the right. r != fr leaves out the
        // focus; DiagonalUp mirrors the column difference for the other line.
        add(groups, Relation::DiagonalDown,
            gridPositions(kind, [&](int r, int c) { return r != fr && r - fr == c - fc; }));
        add(groups, Relation::DiagonalUp,
            gridPositions(kind, [&](int r, int c) { return r != fr && r - fr == fc - c; }));

        // Mirrored across the axes that halve the grid. With an even number of columns (the eight of 8 × 4) or rows
        // (the four of every tableau) no column or row lies on the axis: it runs between the two middle ones, so
        // column c mirrors onto column columns + 1 − c (4 onto 5 in 8 × 4) and every place has a partner. With an odd
        // number the middle column or row is the axis itself, and a card on it has no mirror across it. A mirror that
        // is the focus card itself or repeats an earlier one (through the centre of a single line) is left out.
        const auto mirrorColumn = positionAt(kind, fr, s.columns - 1 - fc);
        const auto mirrorRow = positionAt(kind, s.rows - 1 - fr, fc);
        const auto mirrorCentre = positionAt(kind, s.rows - 1 - fr, s.columns - 1 - fc);
        if (mirrorColumn != focus)
            add(groups, Relation::MirrorColumn, { mirrorColumn });
        if (mirrorRow != focus)
            add(groups, Relation::MirrorRow, { mirrorRow });
        // In Line5 with focus 2, the column mirror is 4, the row mirror is 2 itself and the centre
        // mirror repeats 4, so only MirrorColumn {4} is added.
        if (mirrorCentre != focus && mirrorCentre != mirrorColumn && mirrorCentre != mirrorRow)
            add(groups, Relation::MirrorCentre, { mirrorCentre });
    }
    // houseChain works on positions, not grid places, so the fate cards 33 to 36 get one too.
    if (tableau && focus >= 1 && focus <= cardCount(kind))
        add(groups, Relation::HouseChain, houseChain(cards, focus));

    switch (kind) {
    case Kind::Tableau9x4:
    case Kind::Tableau8x4Plus4: {
        const auto corners = s.rows * s.columns;
        // 1, 9, 28 and 36 in 9 × 4; 1, 8, 25 and 32 in 8 × 4 + 4.
        add(groups, Relation::Corners, { 1, s.columns, corners - s.columns + 1, corners });
        if (s.outside > 0) {
            QList<int> fate;
            // The outside cards follow the grid: 33 to 36 in 8 × 4 + 4.
            for (int p = corners + 1; p <= corners + s.outside; ++p)
                fate.append(p);
            add(groups, Relation::FateCards, fate);
        }
        break;
    }
    case Kind::Square9:
        // The square's groups are fixed places and do not depend on the focus.
        add(groups, Relation::Centre, { 5 });
        add(groups, Relation::ThoughtsRow, { 1, 2, 3 });
        add(groups, Relation::RealRow, { 4, 5, 6 });
        add(groups, Relation::CarryingRow, { 7, 8, 9 });
        add(groups, Relation::PastColumn, { 1, 4, 7 });
        add(groups, Relation::PresentColumn, { 2, 5, 8 });
        add(groups, Relation::FutureColumn, { 3, 6, 9 });
        add(groups, Relation::Corners, { 1, 3, 7, 9 });
        add(groups, Relation::SquareDiagonalDown, { 1, 5, 9 });
        add(groups, Relation::SquareDiagonalUp, { 3, 5, 7 });
        break;
    case Kind::Line5:
        add(groups, Relation::Centre, { 3 });
        // Neighbouring pairs 1 + 2, 2 + 3, 3 + 4 and 4 + 5.
        for (int p = 1; p <= 4; ++p)
            add(groups, Relation::Pair, { p, p + 1 });
        add(groups, Relation::MirrorPair, { 1, 5 });
        add(groups, Relation::MirrorPair, { 2, 4 });
        break;
    case Kind::Three:
    case Kind::Day1:
        break;
    }
    return result;
}

int Spread::defaultFocus(Kind kind, const QList<qint64>& cards, std::optional<qint64> significator)
{
    switch (kind) {
    case Kind::Tableau9x4:
    case Kind::Tableau8x4Plus4:
        // Card 29 unless a significator is given. When that card is not laid, indexOf gives -1 and
        // the focus is 0, which has no place.
        return int(cards.indexOf(significator.value_or(29))) + 1;
    case Kind::Line5:
        return 3;
    case Kind::Square9:
        return 5;
    case Kind::Three:
    case Kind::Day1:
        break;
    }
    return 1;
}

QString Spread::describe(const Group& group, const QList<qint64>& cards)
{
    QStringList parts;
    for (const auto position : group.positions) {
        // Each house of the chain shows its number and card before the card that lies there.
        if (group.relation == Relation::HouseChain)
            parts.append(houseLabel(position) + u": "_s + cardName(cards, position));
        else
            parts.append(cardName(cards, position));
    }
    // Houses of a chain are joined by arrows, the places of any other group by commas.
    return group.label() + u": "_s + parts.join(group.relation == Relation::HouseChain ? u" → "_s : u", "_s);
}

namespace {

// Names as the parser compares them: folded like the search, ß as ss, umlauts also written with an e ("Voegel").
QString foldName(QStringView text)
{
    // ß and ẞ become ss before folding, so "Strauß" and "Strauss" meet.
    auto folded = text.toString().replace(u'ß', u"ss"_s).replace(u'ẞ', u"ss"_s);
    folded = ReadingSearch::fold(folded);
    // After folding, "ö" is already "o", so "Voegel" and "Vögel" both give "vogel". Table and
    // input go through the same function, so any ae, oe or ue shortens alike on both sides.
    folded.replace(u"ae"_s, u"a"_s).replace(u"oe"_s, u"o"_s).replace(u"ue"_s, u"u"_s);
    return folded;
}

const QHash<QString, qint64>& namesToNumbers()
{
    // Built once on first use. A card's name and its noun both map to its number, and a key that
    // repeats keeps the number inserted last.
    static const QHash<QString, qint64> names = [] {
        QHash<QString, qint64> map;
        for (const auto* cards : { &LenormandCard::german(), &LenormandCard::english() })
            for (const auto& card : *cards) {
                map.insert(foldName(card.name), card.number);
                map.insert(foldName(card.noun()), card.number);
            }
        return map;
    }();
    return names;
}

bool isArticle(const QString& folded)
{
    // Compared with the folded word, so "Die" and "DIE" count.
    return folded == u"der" || folded == u"die" || folded == u"das" || folded == u"the";
}

}

Spread::LaidCards Spread::parseLaidCards(const QString& text, int count)
{
    // Words are separated by whitespace, commas or semicolons, and empty pieces are dropped.
    static const QRegularExpression separators(u"[\\s,;]+"_s);
    // A signed number is still taken as a number, so "-3" or "+40" is reported as out of range
    // rather than as no card.
    static const QRegularExpression number(u"^[+-]?[0-9]+$"_s);
    const auto words = text.split(separators, Qt::SkipEmptyParts);
    const auto& names = namesToNumbers();

    LaidCards result;
    QList<QString> entries; // as typed, for the messages
    for (qsizetype i = 0; i < words.size(); ++i) {
        auto entry = words[i];
        qint64 card = 0;
        if (number.match(entry).hasMatch()) {
            bool ok = false;
            // An overflowing number fails toLongLong and gets the same message.
            card = entry.toLongLong(&ok);
            if (!ok || !LenormandCard::isValidNumber(card)) {
                result.message
                    = QCoreApplication::translate("Spread", "„%1“ ist keine Kartennummer von 1 bis 36.").arg(entry);
                return result;
            }
        } else {
            auto folded = foldName(entry);
            // An article belongs to the name after it: "Die Dame" is one card, whether or not a comma follows.
            if (isArticle(folded) && i + 1 < words.size() && names.contains(foldName(words[i + 1]))) {
                entry += u' ' + words[++i];
                folded = foldName(entry);
            }
            // A name missing from the table gives 0, which no card has.
            card = names.value(folded);
            if (card == 0) {
                result.message = QCoreApplication::translate("Spread", "„%1“ ist keine Karte.").arg(entry);
                return result;
            }
        }
        // A repeated card is refused, quoting the earlier entry as it was typed.
        const auto earlier = result.cards.indexOf(card);
        if (earlier >= 0) {
            result.message = QCoreApplication::translate(
                "Spread", "„%1“ ist dieselbe Karte wie „%2“ (%3): Jede Karte liegt nur einmal.")
                                 .arg(entry, entries[earlier], LenormandCard::byNumber(card).name);
            return result;
        }
        result.cards.append(card);
        entries.append(entry);
    }
    // Only a wrong count keeps its message alongside the full list. Earlier refusals return the
    // cards read up to that point.
    if (result.cards.size() != count)
        result.message = QCoreApplication::translate("Spread", "Das sind %1 Karten, diese Legeart braucht %2.")
                             .arg(result.cards.size())
                             .arg(count);
    return result;
}

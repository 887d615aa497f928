// The spreads beyond three cards: their places, every relation of a focus card against layouts worked out by hand,
// readings laid from them, their journal keys, the cards typed as a list, and what the statistics count of them.

#include "cards/reading.h"
#include "cards/readingsearch.h"
#include "cards/spread.h"
#include "fuzz/qtreadingjson.h"
#include "journal/cardstatistics.h"
#include "journal/readingexport.h"
#include "platform/localization.h"
#include "support/isolation.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QTest>

using Spread::Kind;
using Spread::Relation;

// QtTest runs each private slot below in declaration order as its own test, and a slot ending in
// _data fills the table of rows that the slot of the same name without the suffix then runs once
// per row.
class TestSpreads : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kinds();
    void cells();
    void relations_data();
    void relations();
    void houses();
    void readingsOfSpreads_data();
    void readingsOfSpreads();
    void preconditions();
    void storedKeys();
    void decodingAcceptsWhatDoesNotFit();
    void decodingFails_data();
    void decodingFails();
    void referenceDecoderReadsEverySpread();
    void cardsText();
    void laidCards_data();
    void laidCards();
    void countedCards();
    void markdown();
};

// Cards 1...36 laid in order: every card lies in its own house.
static QList<qint64> inOrder(int count = 36)
{
    // Positions and card numbers coincide in this list, so position p holds card p and every house
    // chain is the focus alone; count 5 gives {1, 2, 3, 4, 5}.
    QList<qint64> cards;
    for (int n = 1; n <= count; ++n)
        cards.append(n);
    return cards;
}

void TestSpreads::kinds()
{
    // The order here is the order the choices are offered in; Day1 is not among them but still has
    // a stored id, a count, a label and a quintessence flag, checked below.
    QCOMPARE(Spread::choices(),
        (QList<Kind> { Kind::Three, Kind::Line5, Kind::Square9, Kind::Tableau9x4, Kind::Tableau8x4Plus4 }));
    // Each tuple holds kind, stored id, card count, German label and whether the quintessence is
    // shown; only the two tableaus hide it.
    const QList<std::tuple<Kind, QString, int, QString, bool>> expected = {
        { Kind::Three, QString(), 3, u"Drei Karten"_s, true },
        { Kind::Line5, u"line5"_s, 5, u"Fünf Karten"_s, true },
        { Kind::Square9, u"square9"_s, 9, u"Neun Karten"_s, true },
        { Kind::Tableau9x4, u"tableau9x4"_s, 36, u"Große Tafel 9 × 4"_s, false },
        { Kind::Tableau8x4Plus4, u"tableau8x4+4"_s, 36, u"Große Tafel 8 × 4 + 4"_s, false },
        { Kind::Day1, u"day1"_s, 1, u"Tageskarte"_s, true },
    };
    for (const auto& [kind, id, count, label, quintessence] : expected) {
        // storedId and fromStoredId must undo each other for every kind, including Day1, or a
        // journal entry would load as a different spread.
        QCOMPARE(Spread::storedId(kind), id);
        QCOMPARE(Spread::fromStoredId(id), kind);
        QCOMPARE(Spread::cardCount(kind), count);
        QCOMPARE(Spread::label(kind), label);
        QCOMPARE(Spread::showsQuintessence(kind), quintessence);
    }
    // Named for the screens, which see the spreads and relations by these names.
    QCOMPARE(QMetaEnum::fromType<Kind>().valueToKey(int(Kind::Tableau8x4Plus4)), "Tableau8x4Plus4");
    QCOMPARE(QMetaEnum::fromType<Relation>().valueToKey(int(Relation::KnightMove)), "KnightMove");
    // Spread reports a class name through staticMetaObject, so it is registered with the
    // meta-object system, which the enum lookups above rely on.
    QCOMPARE(Spread::staticMetaObject.className(), "Spread");
    // Lookup of a stored id is exact: case matters ("Line5"), blanks are not trimmed ("line5 "),
    // and neither a prefix ("tableau") nor a near miss ("tableau8x4") matches.
    for (const auto* unknown : { "tableau", "Line5", "line5 ", "tableau8x4" })
        QVERIFY(!Spread::fromStoredId(QString::fromLatin1(unknown)));
}

void TestSpreads::cells()
{
    using Spread::Cell;
    // Positions are 1-based and laid row by row: in 9 × 4, position p lies at row (p - 1) / 9,
    // column (p - 1) % 9, so 36 gives row 35 / 9 = 3, column 35 % 9 = 8.
    QCOMPARE(Spread::cell(Kind::Tableau9x4, 1), (Cell { 0, 0, true }));
    QCOMPARE(Spread::cell(Kind::Tableau9x4, 9), (Cell { 0, 8, true }));
    QCOMPARE(Spread::cell(Kind::Tableau9x4, 10), (Cell { 1, 0, true }));
    QCOMPARE(Spread::cell(Kind::Tableau9x4, 36), (Cell { 3, 8, true }));
    // With eight columns, 32 gives row 31 / 8 = 3, column 31 % 8 = 7, the last cell of the grid.
    QCOMPARE(Spread::cell(Kind::Tableau8x4Plus4, 32), (Cell { 3, 7, true }));
    // The line of four below is drawn centred under the grid, outside it.
    QCOMPARE(Spread::cell(Kind::Tableau8x4Plus4, 33), (Cell { 4, 2, false }));
    // Positions 33 to 36 take columns 2 to 5 of row 4, so the four cards sit centred under the
    // eight columns.
    QCOMPARE(Spread::cell(Kind::Tableau8x4Plus4, 36), (Cell { 4, 5, false }));
    // The square uses three columns: 6 gives row 5 / 3 = 1, column 5 % 3 = 2.
    QCOMPARE(Spread::cell(Kind::Square9, 6), (Cell { 1, 2, true }));
    QCOMPARE(Spread::cell(Kind::Line5, 5), (Cell { 0, 4, true }));
    // Positions outside 1 to the card count, here 10 and 0 for nine cards, are reported as not in
    // the grid.
    QVERIFY(!Spread::cell(Kind::Square9, 10).inGrid);
    QVERIFY(!Spread::cell(Kind::Square9, 0).inGrid);
    // positionAt is the inverse of cell within the grid: row 3, column 0 gives 3 × 8 + 0 + 1 = 25.
    QCOMPARE(Spread::positionAt(Kind::Tableau8x4Plus4, 3, 0), 25);
    // Card 33 is drawn at row 4, column 2, yet positionAt returns 0 there, since only grid cells
    // map back to a position.
    QCOMPARE(Spread::positionAt(Kind::Tableau8x4Plus4, 4, 2), 0);
    // Distance is the larger of the row and column differences: from (0, 0) to (3, 8) that is
    // max(3, 8) = 8, not 3 + 8.
    QCOMPARE(Spread::distance(Kind::Tableau9x4, 1, 36), 8);
    // Position 23 is row 2, column 4 and position 5 is row 0, column 4, so the distance is max(2,
    // 0) = 2.
    QCOMPARE(Spread::distance(Kind::Tableau9x4, 23, 5), 2);
    // Position 34 is a card of fate outside the grid, so it has no distance to any card.
    QCOMPARE(Spread::distance(Kind::Tableau8x4Plus4, 28, 34), std::nullopt);
}

// The relations of one focus card, as a reader counts them on the table. A relation missing from a row must be empty.
void TestSpreads::relations_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("focus");
    // Each row lists relations with their positions in the exact order Spread::relations returns
    // its groups, since the whole list is compared at once.
    QTest::addColumn<QList<std::pair<Relation, QList<int>>>>("expected");
    using R = Relation;
    using L = QList<int>;
    using Rows = QList<std::pair<Relation, QList<int>>>;

    // Focus 1 is row 0, column 0: Touching holds the cells at distance 1, Near those at distance
    // 2, such as (0, 2) = 3 and (2, 2) = 21, and the knight's move reaches (1, 2) = 12 and (2, 1)
    // = 20.
    QTest::newRow("9x4, corner top left") << Kind::Tableau9x4 << 1
                                          << Rows {
                                                 { R::Touching, L { 2, 10, 11 } },
                                                 { R::Near, L { 3, 12, 19, 20, 21 } },
                                                 { R::Right, L { 2, 3, 4, 5, 6, 7, 8, 9 } },
                                                 { R::Below, L { 10, 19, 28 } },
                                                 { R::KnightMove, L { 12, 20 } },
                                                 { R::DiagonalDown, L { 11, 21, 31 } },
                                                 { R::MirrorColumn, L { 9 } },
                                                 { R::MirrorRow, L { 28 } },
                                                 { R::MirrorCentre, L { 36 } },
                                                 { R::HouseChain, L { 1 } },
                                                 { R::Corners, L { 1, 9, 28, 36 } },
                                             };
    // Position 23 is row 2, column 4: the knight reaches (0, 3) = 4, (0, 5) = 6, (1, 2) = 12, (1,
    // 6) = 16, (3, 2) = 30 and (3, 6) = 34, and the rings hold 8 + 11 + 16 = 35 cards, all but the
    // focus.
    QTest::newRow("9x4, middle column, third row")
        << Kind::Tableau9x4 << 23
        << Rows {
               { R::Touching, L { 13, 14, 15, 22, 24, 31, 32, 33 } },
               { R::Near, L { 3, 4, 5, 6, 7, 12, 16, 21, 25, 30, 34 } },
               { R::Far, L { 1, 2, 8, 9, 10, 11, 17, 18, 19, 20, 26, 27, 28, 29, 35, 36 } },
               { R::Left, L { 19, 20, 21, 22 } },
               { R::Right, L { 24, 25, 26, 27 } },
               { R::Above, L { 5, 14 } },
               { R::Below, L { 32 } },
               { R::KnightMove, L { 4, 6, 12, 16, 30, 34 } },
               { R::DiagonalDown, L { 3, 13, 33 } },
               { R::DiagonalUp, L { 7, 15, 31 } },
               // On the middle of nine columns: no mirror across it, and the one through the centre is the row's.
               { R::MirrorRow, L { 14 } },
               { R::HouseChain, L { 23 } },
               { R::Corners, L { 1, 9, 28, 36 } },
           };
    // The mirror image of the first row: every relation of corner 1 is turned around the centre,
    // so Left takes the place of Right and Above the place of Below.
    QTest::newRow("9x4, corner bottom right") << Kind::Tableau9x4 << 36
                                              << Rows {
                                                     { R::Touching, L { 26, 27, 35 } },
                                                     { R::Near, L { 16, 17, 18, 25, 34 } },
                                                     { R::Left, L { 28, 29, 30, 31, 32, 33, 34, 35 } },
                                                     { R::Above, L { 9, 18, 27 } },
                                                     { R::KnightMove, L { 17, 25 } },
                                                     { R::DiagonalDown, L { 6, 16, 26 } },
                                                     { R::MirrorColumn, L { 28 } },
                                                     { R::MirrorRow, L { 9 } },
                                                     { R::MirrorCentre, L { 1 } },
                                                     { R::HouseChain, L { 36 } },
                                                     { R::Corners, L { 1, 9, 28, 36 } },
                                                 };
    // Eight columns: the axis runs between columns 4 and 5, so column 4 mirrors onto column 5.
    QTest::newRow("8x4+4, top edge left of the axis")
        << Kind::Tableau8x4Plus4 << 4
        << Rows {
               { R::Touching, L { 3, 5, 11, 12, 13 } },
               { R::Near, L { 2, 6, 10, 14, 18, 19, 20, 21, 22 } },
               { R::Far, L { 1, 7, 8, 9, 15, 16, 17, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32 } },
               { R::Left, L { 1, 2, 3 } },
               { R::Right, L { 5, 6, 7, 8 } },
               { R::Below, L { 12, 20, 28 } },
               { R::KnightMove, L { 10, 14, 19, 21 } },
               { R::DiagonalDown, L { 13, 22, 31 } },
               { R::DiagonalUp, L { 11, 18, 25 } },
               { R::MirrorColumn, L { 5 } },
               { R::MirrorRow, L { 28 } },
               { R::MirrorCentre, L { 29 } },
               { R::HouseChain, L { 4 } },
               { R::Corners, L { 1, 8, 25, 32 } },
               { R::FateCards, L { 33, 34, 35, 36 } },
           };
    // The bottom corner: the line of four below lies outside the grid and touches nothing.
    QTest::newRow("8x4+4, corner bottom left") << Kind::Tableau8x4Plus4 << 25
                                               << Rows {
                                                      { R::Touching, L { 17, 18, 26 } },
                                                      { R::Near, L { 9, 10, 11, 19, 27 } },
                                                      { R::Right, L { 26, 27, 28, 29, 30, 31, 32 } },
                                                      { R::Above, L { 1, 9, 17 } },
                                                      { R::KnightMove, L { 10, 19 } },
                                                      { R::DiagonalUp, L { 4, 11, 18 } },
                                                      { R::MirrorColumn, L { 32 } },
                                                      { R::MirrorRow, L { 1 } },
                                                      { R::MirrorCentre, L { 8 } },
                                                      { R::HouseChain, L { 25 } },
                                                      { R::Corners, L { 1, 8, 25, 32 } },
                                                      { R::FateCards, L { 33, 34, 35, 36 } },
                                                  };
    // A card of fate lies outside the grid, so it has no ring, line or mirror relation, not even
    // Far, only the relations that hold for every position.
    QTest::newRow("8x4+4, a card of fate") << Kind::Tableau8x4Plus4 << 34
                                           << Rows {
                                                  { R::HouseChain, L { 34 } },
                                                  { R::Corners, L { 1, 8, 25, 32 } },
                                                  { R::FateCards, L { 33, 34, 35, 36 } },
                                              };
    // The square's named rows, columns, diagonals and corners do not depend on the focus, and they
    // follow the focus's own groups in every square row below.
    const Rows square = {
        { R::Centre, L { 5 } },
        { R::ThoughtsRow, L { 1, 2, 3 } },
        { R::RealRow, L { 4, 5, 6 } },
        { R::CarryingRow, L { 7, 8, 9 } },
        { R::PastColumn, L { 1, 4, 7 } },
        { R::PresentColumn, L { 2, 5, 8 } },
        { R::FutureColumn, L { 3, 6, 9 } },
        { R::Corners, L { 1, 3, 7, 9 } },
        { R::SquareDiagonalDown, L { 1, 5, 9 } },
        { R::SquareDiagonalUp, L { 3, 5, 7 } },
    };
    // The centre mirrors onto itself and no knight's move from (1, 1) stays inside three by three,
    // so neither relation appears.
    QTest::newRow("square, centre")
        << Kind::Square9 << 5
        << Rows {
               { R::Row, L { 4, 6 } },
               { R::Column, L { 2, 8 } },
               { R::DiagonalDown, L { 1, 9 } },
               { R::DiagonalUp, L { 3, 7 } },
           } + square;
    // From corner (0, 0), the knight reaches (1, 2) = 6 and (2, 1) = 8.
    QTest::newRow("square, corner")
        << Kind::Square9 << 1
        << Rows {
               { R::Row, L { 2, 3 } },
               { R::Column, L { 4, 7 } },
               { R::KnightMove, L { 6, 8 } },
               { R::DiagonalDown, L { 5, 9 } },
               { R::MirrorColumn, L { 3 } },
               { R::MirrorRow, L { 7 } },
               { R::MirrorCentre, L { 9 } },
           } + square;
    // Position 2 sits in the middle column, so there is no column mirror, and its mirror through
    // the centre is 8, which is already listed as the row mirror.
    QTest::newRow("square, top edge")
        << Kind::Square9 << 2
        << Rows {
               { R::Row, L { 1, 3 } },
               { R::Column, L { 5, 8 } },
               { R::KnightMove, L { 7, 9 } },
               { R::DiagonalDown, L { 6 } },
               { R::DiagonalUp, L { 4 } },
               { R::MirrorRow, L { 8 } },
           } + square;
    // Pair occurs once for each two neighbours in the line, so one relation may form several
    // groups, each with its own positions.
    const Rows line = {
        { R::Centre, L { 3 } },
        { R::Pair, L { 1, 2 } },
        { R::Pair, L { 2, 3 } },
        { R::Pair, L { 3, 4 } },
        { R::Pair, L { 4, 5 } },
        { R::MirrorPair, L { 1, 5 } },
        { R::MirrorPair, L { 2, 4 } },
    };
    // The centre of five cards mirrors onto itself, so the line centre has no MirrorColumn.
    QTest::newRow("line, centre") << Kind::Line5 << 3 << Rows { { R::Row, L { 1, 2, 4, 5 } } } + line;
    QTest::newRow("line, first card") << Kind::Line5 << 1
                                      << Rows { { R::Row, L { 2, 3, 4, 5 } }, { R::MirrorColumn, L { 5 } } } + line;
    // Three cards have no relations at all, not even Far, so the list of groups is empty.
    QTest::newRow("three cards have none") << Kind::Three << 2 << Rows {};
}

void TestSpreads::relations()
{
    QFETCH(Kind, kind);
    QFETCH(int, focus);
    using Rows = QList<std::pair<Relation, QList<int>>>;
    QFETCH(Rows, expected);

    // The focus is passed as a position, and the layout is inOrder, so the positions in each group
    // equal the card numbers written in the rows.
    const auto relations = Spread::relations(kind, inOrder(Spread::cardCount(kind)), focus);
    QCOMPARE(relations.focus, focus);
    Rows actual;
    for (const auto& group : relations.groups)
        actual.append({ group.relation, group.positions });
    // Far is listed only where a row spells it out; elsewhere it is what the rings leave.
    if (!std::any_of(expected.cbegin(), expected.cend(), [](const auto& row) { return row.first == Relation::Far; }))
        actual.removeIf([](const auto& row) { return row.first == Relation::Far; });
    QCOMPARE(actual, expected);

    // The ring check is limited to tableau foci inside the grid, since a card of fate has no
    // rings.
    if (Spread::isTableau(kind) && Spread::cell(kind, focus).inGrid) {
        // The rings take in every other card of the grid exactly once.
        const auto rings = relations.positions(Relation::Touching) + relations.positions(Relation::Near)
            + relations.positions(Relation::Far);
        // The rings must cover the grid less the focus: 9 × 4 - 1 = 35 positions, or 8 × 4 - 1 =
        // 31.
        QCOMPARE(rings.size(), Spread::rows(kind) * Spread::columns(kind) - 1);
        // A set no smaller than the list proves that no position is in two rings.
        QCOMPARE(QSet<int>(rings.cbegin(), rings.cend()).size(), rings.size());
        QVERIFY(!rings.contains(focus));
    }
}

void TestSpreads::houses()
{
    // The Woman lies in house 1, the Rider in house 5, the Tree in house 29: a chain of three houses.
    auto cards = inOrder();
    // Position 1 now holds card 29, position 29 holds card 5 and position 5 holds card 1.
    cards[0] = 29;
    cards[28] = 5;
    cards[4] = 1;
    // From a house, the chain moves to the position where the card of that house's number lies:
    // card 1 lies at 5, card 5 at 29, and card 29 at 1, where the chain began and ends.
    QCOMPARE(Spread::houseChain(cards, 1), (QList<int> { 1, 5, 29 }));
    QCOMPARE(Spread::houseChain(cards, 29), (QList<int> { 29, 1, 5 }));
    // Card 2 lies in house 2, so its chain is the house alone.
    QCOMPARE(Spread::houseChain(cards, 2), QList<int> { 2 });
    QVERIFY(!Spread::inOwnHouse(cards, 1));
    QVERIFY(Spread::inOwnHouse(cards, 2));
    // The label names the house by the card whose number it bears, here card 7.
    QCOMPARE(Spread::houseLabel(7), u"Haus 7 (Die Schlange)"_s);
    // A damaged layout whose house card is missing ends the chain there.
    cards[28] = 40;
    // With position 29 now holding 40, card 5 lies nowhere, so the chain stops after house 5.
    QCOMPARE(Spread::houseChain(cards, 1), (QList<int> { 1, 5 }));

    // The fourth argument is the significator card; card 1 lies at position 1, which becomes the
    // focus position.
    const auto reading = *Reading::fromSpread(Kind::Tableau9x4, inOrder(), {}, 1);
    QCOMPARE(reading.focusPosition(), 1);
    const auto relations = reading.relations(reading.focusPosition());
    // relationsAt lists, in group order, the relations whose groups contain a position; 11 is at
    // (1, 1), touching the focus and on its falling diagonal.
    QCOMPARE(relations.relationsAt(11), (QList<Relation> { Relation::Touching, Relation::DiagonalDown }));
    // The focus itself appears only in the groups that take in fixed positions, the house chain
    // and the corners.
    QCOMPARE(relations.relationsAt(1), (QList<Relation> { Relation::HouseChain, Relation::Corners }));
    const auto knight = *std::find_if(relations.groups.cbegin(), relations.groups.cend(),
        [](const auto& group) { return group.relation == Relation::KnightMove; });
    // The knight's move from position 1 holds positions 12 and 20, and describe names the cards
    // lying there.
    QCOMPARE(Spread::describe(knight, reading.cards), u"Rösselsprung: Die Vögel, Der Park"_s);

    // What a screen reader says of each card: its house, and how far it lies from the significator.
    auto laid = inOrder();
    // The swap puts card 29 at position 1 and card 1 at position 29.
    laid.swapItemsAt(0, 28);
    // No significator is given, yet the focus is position 1, where card 29 now lies: a tableau
    // defaults to 29, as readingsOfSpreads also shows.
    const auto named = *Reading::fromSpread(Kind::Tableau8x4Plus4, laid, {});
    QCOMPARE(named.focusPosition(), 1);
    // A place name is the card, then its house named by the card of that number, then its role or
    // ring against the focus.
    QCOMPARE(named.placeName(1), u"Die Dame, Haus 1 (Der Reiter), Personenkarte"_s);
    QCOMPARE(named.placeName(2), u"Der Klee, Haus 2 (Der Klee), im eigenen Haus, berührt die Personenkarte"_s);
    // Position 11 on eight columns is row 1, column 2, at distance 2 from the focus at (0, 0),
    // hence near.
    QCOMPARE(named.placeName(11), u"Die Ruten, Haus 11 (Die Ruten), im eigenen Haus, nah an der Personenkarte"_s);
    // Position 29 is row 3, column 4, at distance 4, hence far; it is not in its own house, since
    // it holds card 1.
    QCOMPARE(named.placeName(29), u"Der Reiter, Haus 29 (Die Dame), fern von der Personenkarte"_s);
    // A card of fate gets no distance phrase, only its role.
    QCOMPARE(named.placeName(34), u"Die Fische, Haus 34 (Die Fische), im eigenen Haus, Schicksalskarte"_s);
    // A position past the last card yields no name at all.
    QCOMPARE(named.placeName(37), QString());
    const auto line = *Reading::fromSpread(Kind::Line5, { 29, 3, 14, 1, 2 }, {});
    // A line has no houses, so its places are named by position, with the centre marked.
    QCOMPARE(line.placeName(3), u"Der Fuchs, Position 3 (Mitte)"_s);
}

void TestSpreads::readingsOfSpreads_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QList<qint64>>("laid");
    QTest::addColumn<qint64>("essence");
    QTest::addColumn<qint64>("root");
    QTest::addColumn<QStringList>("lastSteps"); // the steps after the one per card

    // 1 + 2 + 3 + 4 + 5 = 15 is a card number already, so it is used as it is; the root is 1 + 5 =
    // 6.
    QTest::newRow("line") << Kind::Line5 << QList<qint64> { 1, 2, 3, 4, 5 } << 15LL << 6LL
                          << QStringList { u"Quintessenz: 1 + 2 + 3 + 4 + 5 = 15 | Karte 15 (Der Bär)"_s,
                                 u"Tiefere Wurzel: Quersumme von 15 = 6 | Karte 6 (Die Wolken)"_s };
    // The sum 288 exceeds 36, so its digit sum 2 + 8 + 8 = 18 is taken, and the root is 1 + 8 = 9.
    QTest::newRow("square")
        << Kind::Square9 << QList<qint64> { 28, 29, 30, 31, 32, 33, 34, 35, 36 } << 18LL << 9LL
        << QStringList {
               u"Quintessenz: 28 + 29 + 30 + 31 + 32 + 33 + 34 + 35 + 36 = 288 | Quersumme von 288 = 18 | Karte 18 (Der Hund)"_s,
               u"Tiefere Wurzel: Quersumme von 18 = 9 | Karte 9 (Der Blumenstrauß)"_s
           };
    // 666 every time, so a tableau stores 18 and 9 and explains neither.
    QTest::newRow("tableau 9x4") << Kind::Tableau9x4 << inOrder() << 18LL << 9LL << QStringList {};
    // Both tableaus hold all 36 cards, so their sum and stored values match the 9 × 4 row.
    QTest::newRow("tableau 8x4+4") << Kind::Tableau8x4Plus4 << inOrder() << 18LL << 9LL << QStringList {};
}

void TestSpreads::readingsOfSpreads()
{
    QFETCH(Kind, kind);
    QFETCH(QList<qint64>, laid);
    QFETCH(qint64, essence);
    QFETCH(qint64, root);
    QFETCH(QStringList, lastSteps);

    // fromSpread returns an optional, which is empty when the layout breaks a precondition.
    const auto reading = Reading::fromSpread(kind, laid, u"Wohin?"_s);
    QVERIFY(reading);
    QCOMPARE(reading->cards, laid);
    QCOMPARE(reading->mode, Reading::Mode::deck);
    QCOMPARE(reading->spread, Spread::storedId(kind));
    // laidSpread turns the stored id back into the kind.
    QCOMPARE(reading->laidSpread(), kind);
    QCOMPARE(reading->essence, essence);
    QCOMPARE(reading->root, root);
    // Steps are one line per card in laid order, followed by the quintessence lines, of which
    // tableaus have none.
    QCOMPARE(reading->steps.size(), laid.size() + lastSteps.size());
    QCOMPARE(
        reading->steps.first(), u"Karte 1: Karte %1 (%2)"_s.arg(laid[0]).arg(LenormandCard::byNumber(laid[0]).name));
    QCOMPARE(reading->steps.mid(laid.size()), lastSteps);
    // A tableau with no significator given takes card 29; the smaller spreads keep none.
    QCOMPARE(reading->significator, Spread::isTableau(kind) ? std::optional<qint64>(29) : std::nullopt);
    QVERIFY(reading->source.isEmpty() && !reading->isOwnCards());
    // The tableau still stores essence and root, but showsQuintessence turns them off for it.
    QCOMPARE(reading->showsQuintessence(), !Spread::isTableau(kind));

    // The fifth argument marks the cards as laid from one's own deck; 28 is the significator.
    const auto own = Reading::fromSpread(kind, laid, {}, 28, true);
    QVERIFY(own->isOwnCards());
    QCOMPARE(own->howLaidLabel(), u"Eigene Karten"_s);
    // The smaller spreads drop a significator even when one is given.
    QCOMPARE(own->significator, Spread::isTableau(kind) ? std::optional<qint64>(28) : std::nullopt);
}

void TestSpreads::preconditions()
{
    // Four cards for a spread of five are refused.
    QVERIFY(!Reading::fromSpread(Kind::Line5, { 1, 2, 3, 4 }, {}));
    // A repeated card is refused, even when the count is right.
    QVERIFY(!Reading::fromSpread(Kind::Line5, { 1, 2, 3, 4, 4 }, {}));
    // Card numbers must lie in 1 to 36.
    QVERIFY(!Reading::fromSpread(Kind::Square9, { 1, 2, 3, 4, 5, 6, 7, 8, 37 }, {}));
    QVERIFY(!Reading::fromSpread(Kind::Tableau9x4, inOrder(35), {}));
    // A significator outside 1 to 36 is refused as well.
    QVERIFY(!Reading::fromSpread(Kind::Tableau9x4, inOrder(), {}, 40));

    // Three cards drawn here are exactly a deck reading; from the own deck they only say so.
    auto three = *Reading::fromSpread(Kind::Three, { 5, 17, 30 }, u"Thema"_s);
    auto deck = *Reading::fromDeck({ 5, 17, 30 }, u"Thema"_s);
    // Every reading gets its own id and date, so these are copied over before the records are
    // compared.
    three.id = deck.id;
    three.date = deck.date;
    QVERIFY(three == deck);
    // Equal records must also serialize to the same JSON, so a three-card spread writes nothing a
    // deck reading lacks.
    QCOMPARE(three.toJson(), deck.toJson());
    auto own = *Reading::fromSpread(Kind::Three, { 5, 17, 30 }, u"Thema"_s, 29, true);
    QCOMPARE(own.source, u"own"_s);
    // Own cards set source to "own", but a three-card spread still stores no spread id and drops
    // the significator.
    QVERIFY(own.spread.isEmpty() && !own.significator);
    QCOMPARE(own.steps, deck.steps);
    QCOMPARE(own.howLaidLabel(), u"Eigene Karten"_s);
    // The label of how the cards were laid follows source, not mode.
    QCOMPARE(deck.howLaidLabel(), u"Mischen & Ziehen"_s);
}

// Fixing id and date makes the JSON text the same on every run, so it can be compared literally.
static Reading fixed(Reading reading)
{
    reading.id = QUuid::fromString(u"3f2504e0-4f89-11d3-9a0c-0305e82c3301"_s);
    reading.date = 755951400.25;
    return reading;
}

void TestSpreads::storedKeys()
{
    // The new keys follow the mode; three cards drawn here write none of them.
    const auto tableau = fixed(*Reading::fromSpread(Kind::Tableau8x4Plus4, inOrder(), u"Q"_s, 28, true));
    // The keys are written in this order, and the mode stays the deck's label even for own cards;
    // only source says they are the player's own. On failure the whole JSON is printed.
    QVERIFY2(
        tableau.toJson().startsWith(
            R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":755951400.25,"question":"Q","mode":"Mischen & Ziehen","spread":"tableau8x4+4","significator":28,"source":"own","numbers":[],"cards":[1,2,)"),
        tableau.toJson().constData());
    const auto deck = fixed(*Reading::fromDeck({ 5, 17, 30 }, u"Q"_s));
    // A deck reading writes none of the three newer keys, not even as null.
    for (const auto* key : { "spread", "significator", "source" })
        QVERIFY(!deck.toJson().contains(key));

    // Day1 is not among the choices, so it is added to cover every kind; each one, laid from the
    // deck or from one's own cards, must survive a save and a load.
    for (const auto kind : Spread::choices() + QList<Kind> { Kind::Day1 }) {
        const auto laid = inOrder(Spread::cardCount(kind));
        for (const bool own : { false, true }) {
            auto reading = *Reading::fromSpread(kind, laid, u"Frage"_s, 28, own);
            reading.notes = u"Notiz"_s;
            const auto decoded = Reading::fromJson(reading.toJson());
            QVERIFY(decoded);
            QVERIFY(*decoded == reading);
            // Records that compare equal must hash equal, as QHash and QSet require.
            QCOMPARE(qHash(*decoded), qHash(reading));
        }
    }
    auto a = *Reading::fromSpread(Kind::Tableau9x4, inOrder(), {});
    auto b = a;
    b.significator = 28;
    // The significator takes part in both equality and hashing, so two readings that differ only
    // there count as distinct.
    QVERIFY(a != b && qHash(a) != qHash(b));
}

// A spread of a newer version, or a hand-edited reading whose cards do not fit its spread: it loads, keeps what it
// holds through the next save, and shows its cards in laid order without relations.
void TestSpreads::decodingAcceptsWhatDoesNotFit()
{
    auto object = QJsonDocument::fromJson(fixed(*Reading::fromDeck({ 5, 17, 30 }, {})).toJson()).object();
    // A spread, source and significator that no kind, mode or card matches must all still load.
    object.insert(u"spread"_s, u"pentagram"_s);
    object.insert(u"source"_s, u"tarot deck"_s);
    object.insert(u"significator"_s, 99);
    const auto json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    const auto unknown = Reading::fromJson(json);
    QVERIFY(unknown);
    QCOMPARE(unknown->spread, u"pentagram"_s);
    // An unknown id gives no kind, and so the layout cannot be said to fit.
    QVERIFY(!unknown->spreadKind() && !unknown->spreadFits());
    // With no kind to name it, the label falls back to the stored id.
    QCOMPARE(unknown->spreadLabel(), u"pentagram"_s);
    QVERIFY(!unknown->isOwnCards());
    // Focus position 0 means no focus, and an unfitting reading yields no relation groups.
    QCOMPARE(unknown->focusPosition(), 0);
    QVERIFY(unknown->relations(1).groups.isEmpty());
    // Saving again keeps the unknown values, so a newer spread is not lost by being opened here.
    QVERIFY(*Reading::fromJson(unknown->toJson()) == *unknown);

    // Nine cards stored as a tableau.
    object.insert(u"spread"_s, u"tableau9x4"_s);
    // A known kind with too few cards: tableau9x4 needs 36, but holds nine.
    object.insert(u"cards"_s, QJsonArray { 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    const auto misfit = Reading::fromJson(QJsonDocument(object).toJson(QJsonDocument::Compact));
    QVERIFY(misfit);
    QCOMPARE(misfit->spreadKind(), Kind::Tableau9x4);
    QVERIFY(!misfit->spreadFits());
    QVERIFY(misfit->relations(1).groups.isEmpty());
    // The cards are kept as stored, not trimmed or padded to the spread.
    QCOMPARE(misfit->cardNumbers().size(), 9);
    QVERIFY(misfit->cardsText().contains(u"Position 9: Der Blumenstrauß"_s));
    // Its statistics count what it holds, as any reading that is no tableau.
    QCOMPARE(misfit->countedCards().drawn.size(), 9);

    // Null is absent, as for every optional key.
    object.insert(u"spread"_s, QJsonValue::Null);
    object.insert(u"significator"_s, QJsonValue::Null);
    object.insert(u"source"_s, QJsonValue::Null);
    const auto nulls = Reading::fromJson(QJsonDocument(object).toJson(QJsonDocument::Compact));
    // A null value loads like a missing key: empty spread, no significator, empty source.
    QVERIFY(nulls && nulls->spread.isEmpty() && !nulls->significator && nulls->source.isEmpty());
}

void TestSpreads::decodingFails_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("spread a number") << u"spread"_s << QJsonValue(9);
    QTest::newRow("significator as text") << u"significator"_s << QJsonValue(u"29"_s);
    // The significator must be a whole number; 28.5 is refused, not rounded.
    QTest::newRow("fractional significator") << u"significator"_s << QJsonValue(28.5);
    QTest::newRow("source a list") << u"source"_s << QJsonValue(QJsonArray { u"own"_s });
}

// The new keys are optional, but a value of the wrong type fails like any other.
void TestSpreads::decodingFails()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    auto object = QJsonDocument::fromJson(fixed(*Reading::fromSpread(Kind::Line5, inOrder(5), {})).toJson()).object();
    // The untouched record must load first, so a failure below comes only from the one key
    // inserted.
    QVERIFY(Reading::fromJson(QJsonDocument(object).toJson()));
    object.insert(key, value);
    QVERIFY(!Reading::fromJson(QJsonDocument(object).toJson()));
}

// Whether two records hold the same. Qt 6.4 compares an empty list that holds no storage with one that does through
// memcmp on a null pointer, which the undefined-behaviour sanitizer rejects; empty lists are made alike first.
static bool same(Reading a, Reading b)
{
    // Assigning {} gives every empty list the same representation before == compares them.
    for (auto* reading : { &a, &b }) {
        if (reading->numbers.isEmpty())
            reading->numbers = {};
        if (reading->cards.isEmpty())
            reading->cards = {};
        if (reading->steps.isEmpty())
            reading->steps = {};
    }
    return a == b;
}

// A reader that knows only the three-card format reads a journal of every spread, each reading as the same record
// without the keys it does not know.
void TestSpreads::referenceDecoderReadsEverySpread()
{
    QList<Reading> readings;
    // Six kinds, each laid from the deck and from one's own cards, make twelve readings.
    for (const auto kind : Spread::choices() + QList<Kind> { Kind::Day1 })
        for (const bool own : { false, true })
            readings.append(*Reading::fromSpread(kind, inOrder(Spread::cardCount(kind)), u"Frage"_s, 28, own));
    // The last reading is Day1 from one's own cards, so removing its one card leaves a spread with
    // no cards.
    auto misfit = readings.last();
    misfit.cards.removeLast();
    auto unknown = readings.first();
    unknown.spread = u"pentagram"_s;
    // A numbers reading joins them, for fifteen records in all.
    readings << misfit << unknown << *Reading::fromNumbers({ 12, 7, 3, 45, 9, 21 }, {});

    const auto json = ReadingJson::encode(readings);
    // QtReadingJson is the reader that knows only the three-card format; ReadingJson is the one
    // under test.
    const auto reference = QtReadingJson::decode(json);
    QVERIFY(reference);
    const auto decoded = ReadingJson::decode(json);
    QVERIFY(decoded);
    // What the fuzz target compares with: the same reader, told of the added keys.
    const auto withAdditions = QtReadingJson::decode(json, true);
    QVERIFY(withAdditions && withAdditions->size() == decoded->size());
    // With the added keys known, the reference reader must agree record for record with
    // ReadingJson.
    for (qsizetype i = 0; i < decoded->size(); ++i)
        QVERIFY(same(withAdditions->at(i), decoded->at(i)));
    QCOMPARE(reference->size(), readings.size());
    QCOMPARE(decoded->size(), readings.size());
    for (qsizetype i = 0; i < readings.size(); ++i) {
        QVERIFY(same(decoded->at(i), readings[i]));
        // The reference's record must equal the original with the four fields it does not read
        // cleared.
        auto known = readings[i];
        known.spread.clear();
        known.significator.reset();
        known.source.clear();
        known.notes.clear();
        // The index is printed on failure to tell which record differs.
        QVERIFY2(same(reference->at(i), known), qPrintable(QString::number(i)));
        // "mode" stays one of the two specified values.
        QVERIFY(reference->at(i).mode == Reading::Mode::deck || reference->at(i).mode == Reading::Mode::numbers);
    }
}

void TestSpreads::cardsText()
{
    const auto line = *Reading::fromSpread(Kind::Line5, { 29, 3, 14, 1, 2 }, u"Reise?"_s);
    // The line's cards add up to 29 + 3 + 14 + 1 + 2 = 49, over 36, so 4 + 9 = 13 gives the child
    // and 1 + 3 = 4 gives the house.
    QCOMPARE(line.cardsText(),
        u"Thema: Reise?\nLegeart: Fünf Karten\nGezogene Karten:\nPosition 1: Die Dame\nPosition 2: Das Schiff\n"
        "Position 3 (Mitte): Der Fuchs\nPosition 4: Der Reiter\nPosition 5: Der Klee\nQuintessenz: Das Kind\n"
        "Tiefere Wurzel: Das Haus"_s);
    const auto square = *Reading::fromSpread(Kind::Square9, inOrder(9), {});
    const auto lines = square.cardsText().split(u'\n');
    QCOMPARE(lines[3], u"Position 1 (Gedanken · Vergangenheit): Der Reiter"_s);
    QCOMPARE(lines[11], u"Position 9 (was trägt · Zukunft): Der Blumenstrauß"_s);
    QCOMPARE(lines.last(), u"Quintessenz: Der Blumenstrauß"_s); // 45 gives 9, without root

    const auto tableau = *Reading::fromSpread(Kind::Tableau8x4Plus4, inOrder(), {});
    const auto rows = tableau.cardsText().split(u'\n');
    // Three header lines, one line per row of eight, then one line for the cards of fate and one
    // for the significator.
    QCOMPARE(rows.size(), 3 + 4 + 2);
    QCOMPARE(rows[1], u"Legeart: Große Tafel 8 × 4 + 4"_s);
    // A row lists positions 1 to 8 in order, which in inOrder are cards 1 to 8.
    QVERIFY(rows[3].startsWith(u"Reihe 1: Der Reiter, Der Klee, "_s) && rows[3].endsWith(u"Der Sarg"_s));
    QCOMPARE(rows[7], u"Schicksalskarten: Der Schlüssel, Die Fische, Der Anker, Das Kreuz"_s);
    QCOMPARE(rows[8], u"Personenkarte: Die Dame"_s);
    // A tableau's text has no quintessence line, though the reading stores one.
    QVERIFY(!tableau.cardsText().contains(u"Quintessenz"_s));
}

void TestSpreads::laidCards_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<qint64>>("cards");
    QTest::addColumn<QString>("message");

    using L = QList<qint64>;
    QTest::newRow("numbers") << u"29 3 14"_s << 3 << L { 29, 3, 14 } << QString();
    // Commas, blanks and line breaks all separate, and empty pieces between doubled commas are
    // dropped.
    QTest::newRow("numbers with commas and blanks") << u" 29,3 ,, 14\n"_s << 3 << L { 29, 3, 14 } << QString();
    QTest::newRow("German nouns") << u"Dame, Schiff, Fuchs"_s << 3 << L { 29, 3, 14 } << QString();
    // German articles are skipped, matching ignores case, and names need no commas between them.
    QTest::newRow("articles, any case, no commas")
        << u"die dame DAS Schiff der fuchs"_s << 3 << L { 29, 3, 14 } << QString();
    QTest::newRow("English") << u"The Woman, ship, the FOX"_s << 3 << L { 29, 3, 14 } << QString();
    QTest::newRow("mixed") << u"29, Ship, der Fuchs"_s << 3 << L { 29, 3, 14 } << QString();
    // Folding lets ß be written ss and umlauts be written either bare or with an e, as in Bar and
    // Maeuse.
    QTest::newRow("without diacritics") << u"Blumenstrauss, Bar, Maeuse, voegel"_s << 4 << L { 9, 15, 23, 12 }
                                        << QString();
    QTest::newRow("unknown name") << u"Dame, Drache, Fuchs"_s << 3 << L {} << u"„Drache“ ist keine Karte."_s;
    // An article with no noun after it is read as a name and refused.
    QTest::newRow("an article alone") << u"Dame, Die"_s << 2 << L {} << u"„Die“ ist keine Karte."_s;
    QTest::newRow("number 37") << u"1 37 2"_s << 3 << L {} << u"„37“ ist keine Kartennummer von 1 bis 36."_s;
    QTest::newRow("number 0") << u"0"_s << 1 << L {} << u"„0“ ist keine Kartennummer von 1 bis 36."_s;
    QTest::newRow("negative") << u"-4"_s << 1 << L {} << u"„-4“ ist keine Kartennummer von 1 bis 36."_s;
    // A number too large for 64 bits gets the same message as any number outside 1 to 36.
    QTest::newRow("beyond 64 bits") << u"99999999999999999999999"_s << 1 << L {}
                                    << u"„99999999999999999999999“ ist keine Kartennummer von 1 bis 36."_s;
    // Duplicates are found after each form is resolved to its card, so 29 and "the Woman" clash;
    // the message quotes both pieces.
    QTest::newRow("duplicate across languages")
        << u"29, Schiff, the Woman"_s << 3 << L {}
        << u"„the Woman“ ist dieselbe Karte wie „29“ (Die Dame): Jede Karte liegt nur einmal."_s;
    // The count is checked against the spread, with the number of cards read in the message.
    QTest::newRow("too few") << u"1 2"_s << 3 << L {} << u"Das sind 2 Karten, diese Legeart braucht 3."_s;
    QTest::newRow("too many") << u"1 2 3 4"_s << 3 << L {} << u"Das sind 4 Karten, diese Legeart braucht 3."_s;
    // Blank input reads as zero cards.
    QTest::newRow("nothing yet") << u"  "_s << 5 << L {} << u"Das sind 0 Karten, diese Legeart braucht 5."_s;
    // Every name and every noun of both languages names its own card, folded or not.
    for (const auto* cards : { &LenormandCard::german(), &LenormandCard::english() }) {
        QString names;
        QString nouns;
        for (const auto& card : *cards) {
            names += card.name + u", "_s;
            // Each noun is folded and its ß written as ss, so the folded spelling must still
            // resolve to the same card.
            nouns += ReadingSearch::fold(card.noun()).replace(u"ß"_s, u"ss"_s) + u' ';
        }
        // Both lists are in card order, so the names read back as inOrder.
        QTest::addRow("a whole tableau by name, %s", cards == &LenormandCard::german() ? "German" : "English")
            << names << 36 << inOrder() << QString();
        QTest::addRow("a whole tableau by folded noun, %s", cards == &LenormandCard::german() ? "German" : "English")
            << nouns << 36 << inOrder() << QString();
    }
}

void TestSpreads::laidCards()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QList<qint64>, cards);
    QFETCH(QString, message);
    const auto laid = Spread::parseLaidCards(text, count);
    QCOMPARE(laid.message, message);
    // The result counts as whole exactly when there is no message; cards are checked only then.
    QCOMPARE(laid.isWhole(), message.isEmpty());
    if (laid.isWhole())
        QCOMPARE(laid.cards, cards);
}

void TestSpreads::countedCards()
{
    // The Woman in the top left corner: the Clover, the Ship's neighbours below count, the other 32 cards do not.
    auto cards = inOrder();
    // The swap puts the Woman, card 29, at position 1, where she becomes the focus by default.
    cards.swapItemsAt(0, 28);
    const auto tableau = *Reading::fromSpread(Kind::Tableau9x4, cards, {});
    const auto counted = tableau.countedCards();
    // A tableau counts only the cards touching the focus: positions 2, 10 and 11, which hold cards
    // 2, 10 and 11.
    QCOMPARE(counted.drawn, (QList<qint64> { 2, 10, 11 }));
    // A tableau counts no quintessence or root, though it stores them.
    QVERIFY(!counted.essence && !counted.root);
    QVERIFY(counted.contains(10) && !counted.contains(29) && !counted.contains(18));

    const auto line = *Reading::fromSpread(Kind::Line5, { 1, 2, 3, 4, 5 }, {});
    QCOMPARE(line.countedCards().drawn, (QList<qint64> { 1, 2, 3, 4, 5 }));
    // The line counts all its cards, and its quintessence of 15 with root 6.
    QCOMPARE(line.countedCards().essence, 15);
    QCOMPARE(line.countedCards().root, 6);

    const auto now = QDateTime::currentDateTimeUtc();
    // Period all takes in both readings; the current time is passed but no reading is filtered out
    // here.
    const auto statistics = CardStatistics::count({ tableau, line }, CardStatistics::Period::all, now);
    QCOMPARE(statistics.readings, 2);
    // The list is indexed by card number less one, so index 1 is card 2.
    QCOMPARE(statistics.cards[1].drawn, 2); // the Clover, in both
    QCOMPARE(statistics.cards[2].drawn, 1); // the Ship, only in the line
    QCOMPARE(statistics.cards[28].drawn, 0); // the Woman herself
    QCOMPARE(statistics.cards[17].essence, 0); // the Dog, the tableau's stored quintessence
    // Index 14 is card 15, the line's quintessence.
    QCOMPARE(statistics.cards[14].essence, 1);
}

// The export says how the cards were laid, draws a spread as a table and names every card by its place.
void TestSpreads::markdown()
{
    auto cards = inOrder();
    cards.swapItemsAt(0, 28);
    // Own cards with significator 29, which lies at position 1 after the swap.
    const auto tableau = *Reading::fromSpread(Kind::Tableau8x4Plus4, cards, u"Jahr"_s, 29, true);
    // Each part below must appear somewhere in the text, and on failure the start of the export is
    // printed.
    const auto text = ReadingExport::markdown(tableau, {});
    for (const auto& part :
        {
            u"**Art der Legung:** Eigene Karten  \n**Legeart:** Große Tafel 8 × 4 + 4  \n**Personenkarte:** "_s,
            u"## Karten\n\n| 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 |\n|---|---|---|---|---|---|---|---|\n| Die Dame | Der Klee |"_s,
            u"| Der Ring | Das Buch | Der Brief | Der Herr | Der Reiter | Die Lilien | Die Sonne | Der Mond |\n"_s,
            u"\n**Schicksalskarten:** Der Schlüssel, Die Fische, Der Anker, Das Kreuz\n"_s,
            u"- **Haus 1 (Der Reiter):** "_s,
            u"- **Haus 36 (Das Kreuz):** "_s,
        })
        QVERIFY2(text.contains(part), qPrintable(part + u"\n\n"_s + text.left(1500)));
    // A tableau's export has no quintessence line.
    QVERIFY(!text.contains(u"Quintessenz:"_s));

    const auto line = *Reading::fromSpread(Kind::Line5, { 29, 3, 14, 1, 2 }, {});
    const auto list = ReadingExport::cards(line);
    // Five cards, the quintessence and the root: 49 gives 13, and 13 gives 4.
    QCOMPARE(list.size(), 7);
    QCOMPARE(list[2].position, u"Position 3 (Mitte)"_s);
    QCOMPARE(list[5].position, u"Quintessenz"_s);
    // Three cards keep their export; a misfit shows its cards without a table.
    QVERIFY(ReadingExport::grid(*Reading::fromDeck({ 5, 17, 30 }, {})).isEmpty());
    auto misfit = line;
    misfit.cards.removeLast();
    // With a card removed, the line no longer fits its spread and gets no table.
    QVERIFY(ReadingExport::grid(misfit).isEmpty());
    // The misfit's cards are still named by position, in laid order.
    QCOMPARE(ReadingExport::cards(misfit)[3].position, u"Position 4"_s);
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    TestSupport::isolate();
    // German is chosen before Localization::install, so the labels and messages match the German
    // texts expected throughout.
    TestSupport::setPreferredLanguages({ u"de"_s });
    Localization::install(app);
    TestSpreads test;
    // qExec runs every test slot of TestSpreads and returns the number of failed tests.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cards_spreads.moc"

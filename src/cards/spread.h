#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <optional>

// The ways cards are laid ("Legearten"), where each card of a spread lies, and every relation between the places that
// Lenormand readers read: houses, near and far, knight's moves, diagonals, mirrors and the fixed groups of each spread.
// Pure computation over positions, numbered from 1 row by row from the top left; the cards only come in where a
// relation depends on which card lies where (the house chain).
namespace Spread {
Q_NAMESPACE

enum class Kind {
    Three, // today's reading: past, present, future
    Line5, // a line of five
    Square9, // a square of 3 × 3
    Tableau9x4, // the Grand Tableau in four rows of nine
    Tableau8x4Plus4, // four rows of eight and a line of four below, outside the grid
    Day1, // one card of the day; only its stored form exists so far
};
Q_ENUM_NS(Kind)

// What ties a place to the focus card, or which fixed group of the spread it belongs to.
enum class Relation {
    // Around the focus card, in a tableau: the larger of the row and column differences is 1, 2, or 3 and more.
    Touching,
    Near,
    Far,
    // The focus card's row and column in a tableau, split at the focus: behind, ahead, thoughts, what is real.
    Left,
    Right,
    Above,
    Below,
    // The focus card's row and column in the line and the square.
    Row,
    Column,
    KnightMove,
    // Through the focus card: from the top left down to the right, and from the bottom left up to the right.
    DiagonalDown,
    DiagonalUp,
    MirrorColumn, // across the middle column
    MirrorRow, // across the middle row
    MirrorCentre, // through the centre
    // From the focus card's house to where the card of that number lies, and on until a house repeats (tableaus).
    HouseChain,
    // Fixed groups of a spread, the same for every focus.
    Corners,
    FateCards, // the line of four below the 8 × 4 grid
    Centre,
    ThoughtsRow, // the square's rows, top to bottom
    RealRow,
    CarryingRow,
    PastColumn, // the square's columns, left to right
    PresentColumn,
    FutureColumn,
    SquareDiagonalDown, // 1, 5, 9
    SquareDiagonalUp, // 3, 5, 7
    Pair, // the line's neighbours: 1 + 2, 2 + 3, 3 + 4, 4 + 5
    MirrorPair, // the line's mirrored places: 1 + 5, 2 + 4
};
Q_ENUM_NS(Relation)

// Where a place lies: its row and column from the top left, from 0. The cards outside the grid (the line of four below
// 8 × 4) get the row below the grid and columns centred under it, for drawing only; no relation of the grid reaches
// them.
struct Cell {
    Q_GADGET
    Q_PROPERTY(int row MEMBER row CONSTANT)
    Q_PROPERTY(int column MEMBER column CONSTANT)
    Q_PROPERTY(bool inGrid MEMBER inGrid CONSTANT)

public:
    int row = 0;
    int column = 0;
    bool inGrid = true;

    friend bool operator==(const Cell&, const Cell&) = default;
};

// One relation of the focus card or one fixed group: the places it takes in, in reading order (the house chain in
// chain order).
struct Group {
    Q_GADGET
    Q_PROPERTY(Spread::Relation relation MEMBER relation CONSTANT)
    Q_PROPERTY(QList<int> positions MEMBER positions CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)

public:
    Relation relation = Relation::Row;
    QList<int> positions;

    // "Rösselsprung", "Paar 1 + 2", …
    [[nodiscard]] QString label() const;

    friend bool operator==(const Group&, const Group&) = default;
};

// Everything a focus card relates to in one spread: the relations of the focus first, then the spread's fixed groups.
// A relation that takes in no place (no knight's move from the centre of the square) is left out.
struct Relations {
    Q_GADGET
    Q_PROPERTY(int focus MEMBER focus CONSTANT)
    Q_PROPERTY(QList<Spread::Group> groups MEMBER groups CONSTANT)

public:
    int focus = 0;
    QList<Group> groups;

    // The places of every group of that relation, in group order.
    [[nodiscard]] QList<int> positions(Relation relation) const;
    // The relations a place takes part in, in group order, each once.
    Q_INVOKABLE [[nodiscard]] QList<Spread::Relation> relationsAt(int position) const;
};

// The five spreads the new-reading form offers, in its order; the card of the day is not among them.
[[nodiscard]] QList<Kind> choices();
[[nodiscard]] int cardCount(Kind kind);
// The grid's rows and columns, and how many cards lie outside it.
[[nodiscard]] int rows(Kind kind);
[[nodiscard]] int columns(Kind kind);
[[nodiscard]] int outsideGrid(Kind kind);
[[nodiscard]] bool isTableau(Kind kind);
// Whether the reading screen shows a quintessence: not for a tableau, whose cards always add up to 666.
[[nodiscard]] bool showsQuintessence(Kind kind);

// The stored form: "line5", "square9", "tableau9x4", "tableau8x4+4", "day1"; three cards have none (the key is left
// out).
[[nodiscard]] QString storedId(Kind kind);
// The spread of a stored form, with an empty one meaning three cards; nothing for a form this version does not know.
[[nodiscard]] std::optional<Kind> fromStoredId(QStringView id);
// "Drei Karten", "Große Tafel 9 × 4", … in the application's language.
[[nodiscard]] QString label(Kind kind);

// The place of position 1...cardCount(kind); a position outside the spread gives the cell (-1, -1) outside the grid.
[[nodiscard]] Cell cell(Kind kind, int position);
// The position in the grid at (row, column), or 0 outside it.
[[nodiscard]] int positionAt(Kind kind, int row, int column);
// The larger of the row and column differences of two places in the grid; nothing when either lies outside it.
[[nodiscard]] std::optional<int> distance(Kind kind, int a, int b);
// Touching, Near or Far for a distance of 1, 2, or 3 and more; nothing for 0.
[[nodiscard]] std::optional<Relation> ring(int distance);

// The houses of a tableau: position p is the house of card p. `cards` are the card numbers in laid order.
[[nodiscard]] bool inOwnHouse(const QList<qint64>& cards, int position);
// The houses from `position`'s on: where the card with the number of the house lies is the next house, until a house
// repeats or the card of a house is not in the spread.
[[nodiscard]] QList<int> houseChain(const QList<qint64>& cards, int position);
// "Haus 7 (Die Schlange)", named after the card of its number.
[[nodiscard]] QString houseLabel(int house);

// Every relation of the card at `focus` (1...cardCount(kind)) and the spread's fixed groups. Three cards and the card
// of the day have none; a focus outside the spread has only the fixed groups.
[[nodiscard]] Relations relations(Kind kind, const QList<qint64>& cards, int focus);

// The card that the relations start from when the user has chosen none: the significator in a tableau (the Woman when
// none is stored), the centre of the line and the square, else the first card. 0 when the significator is not laid.
[[nodiscard]] int defaultFocus(Kind kind, const QList<qint64>& cards, std::optional<qint64> significator);

// A group in words with the cards that lie there: "Rösselsprung: Der Fuchs, Die Lilien"; the house chain as "Haus 14
// (Der Fuchs): Die Dame → Haus 29 (Die Dame): …".
[[nodiscard]] QString describe(const Group& group, const QList<qint64>& cards);

// The cards typed in laid order ("29 3 14" or "Dame, Schiff, Fuchs"): numbers or names in either language, with or
// without article, without regard to case and diacritics, separated by blanks or commas.
struct LaidCards {
    QList<qint64> cards;
    // Empty when the list is whole: `count` distinct cards, every entry known. Otherwise what is wrong, naming the
    // first entry at fault.
    QString message;
    [[nodiscard]] bool isWhole() const { return message.isEmpty(); }
};
[[nodiscard]] LaidCards parseLaidCards(const QString& text, int count);

}

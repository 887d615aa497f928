#pragma once

#include "lenormandcard.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QtGlobal>

// What the lexicon tells about a card beyond the catalogue's name, keywords and short meaning: its traditional
// meaning, what it says as a person, as a time and as a house of the grand tableau, and its playing-card insert.
// Program data in both languages, like the catalogue.
struct CardKnowledge {
    Q_GADGET
    Q_PROPERTY(int number READ displayNumber CONSTANT)
    // "Bedeutung"
    Q_PROPERTY(QString meaning MEMBER meaning CONSTANT)
    // "Als Person"
    Q_PROPERTY(QString person MEMBER person CONSTANT)
    // "Als Zeitangabe"
    Q_PROPERTY(QString time MEMBER time CONSTANT)
    // "Im Großen Blatt als Haus"
    Q_PROPERTY(QString house MEMBER house CONSTANT)
    // "Spielkarte", as printed on the card: "♥ 9", "♣ Ass" (English "♣ Ace").
    Q_PROPERTY(QString playingCard READ playingCardText CONSTANT)
    // The same in words, for a screen reader: "Herz 9", "Kreuz Ass" ("9 of Hearts", "Ace of Clubs").
    Q_PROPERTY(QString playingCardName READ playingCardName CONSTANT)

public:
    enum class Suit { hearts, diamonds, spades, clubs };
    // 6 to 10, then jack 11, queen 12, king 13, ace 14.
    enum Rank { jack = 11, queen = 12, king = 13, ace = 14 };

    qint64 number = 0;
    QString meaning;
    QString person;
    QString time;
    QString house;
    Suit suit = Suit::hearts;
    int rank = 0;
    // The language of the texts, which names the ranks.
    bool isEnglish = false;

    friend bool operator==(const CardKnowledge&, const CardKnowledge&) = default;

    [[nodiscard]] int displayNumber() const { return int(number); }
    [[nodiscard]] QString playingCardText() const;
    [[nodiscard]] QString playingCardName() const;
    // "♥", "♦", "♠", "♣".
    [[nodiscard]] static QString suitSymbol(Suit suit);
    // The rank as the cards of this language print it: "König", "10" (English "King", "10").
    [[nodiscard]] static QString rankName(int rank, bool english);

    [[nodiscard]] static const QList<CardKnowledge>& german();
    [[nodiscard]] static const QList<CardKnowledge>& english();
    // The texts in the application's language, in card order.
    [[nodiscard]] static const QList<CardKnowledge>& all();
    // The entry of this card from all(); an empty one outside 1...36.
    [[nodiscard]] static CardKnowledge byNumber(qint64 n);
};

// The lexicon's search: the cards whose number, name (in either language), keywords, short meaning, traditional
// meaning or the user's own words (by card number) contain the query, without regard to case and diacritics, as the
// journal's search compares. In card order; a blank query finds every card.
namespace CardSearch {
[[nodiscard]] QList<int> find(const QString& query, const QMap<int, QString>& ownWords = {},
    const QList<LenormandCard>& cards = LenormandCard::all(),
    const QList<CardKnowledge>& knowledge = CardKnowledge::all());
}

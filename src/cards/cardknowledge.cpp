/*
 * Builds the lexicon's entries by joining the generated texts of each language with the
 * playing-card inserts, formats an insert as symbol and rank, and searches the cards. german() and
 * english() each build their list once; all() binds to one of them on its first call, by the
 * language at that moment, and keeps it afterwards. byNumber() and CardSearch::find() reach an
 * entry at index card number minus one, but only after a range check.
 */
#include "cardknowledge.h"

#include "platform/languages.h"
#include "readingsearch.h"

using namespace Qt::StringLiterals;

namespace {
#include "cardknowledge.inc"

QList<CardKnowledge> make(const QList<KnowledgeText>& texts, bool english)
{
    const auto inserts = makePlayingCards();
    QList<CardKnowledge> list;
    // Extra texts or extra inserts beyond the shorter list are dropped; entry i gets the card
    // number i + 1.
    const auto count = std::min(texts.size(), inserts.size());
    list.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        list.append({ i + 1, texts[i].meaning, texts[i].person, texts[i].time, texts[i].house, inserts[i].suit,
            inserts[i].rank, english });
    return list;
}

}

QString CardKnowledge::suitSymbol(Suit suit)
{
    switch (suit) {
    case Suit::hearts:
        return u"\u2665"_s;
    case Suit::diamonds:
        return u"\u2666"_s;
    case Suit::spades:
        return u"\u2660"_s;
    case Suit::clubs:
        return u"\u2663"_s;
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

QString CardKnowledge::rankName(int rank, bool english)
{
    switch (rank) {
    case jack:
        return english ? u"Jack"_s : u"Bube"_s;
    case queen:
        return english ? u"Queen"_s : u"Dame"_s;
    case king:
        return english ? u"King"_s : u"König"_s;
    case ace:
        return english ? u"Ace"_s : u"Ass"_s;
    default:
        // Ranks below jack print as digits: 6 gives "6".
        return QString::number(rank);
    }
}

QString CardKnowledge::playingCardText() const
{
    // A rank of 0 means the entry has no insert, as in the empty entry from byNumber().
    if (rank == 0)
        return {};
    return suitSymbol(suit) + u' ' + rankName(rank, isEnglish);
}

QString CardKnowledge::playingCardName() const
{
    if (rank == 0)
        return {};
    // The suits by their names in the language's own deck: "Herz König", "King of Hearts".
    static const QStringList german { u"Herz"_s, u"Karo"_s, u"Pik"_s, u"Kreuz"_s };
    static const QStringList english { u"Hearts"_s, u"Diamonds"_s, u"Spades"_s, u"Clubs"_s };
    const auto index = qsizetype(suit);
    // The suit's enumerator order indexes both lists, hearts first. For clubs and ace this gives
    // "Ace of Clubs" in English and "Kreuz Ass" in German.
    return isEnglish ? rankName(rank, true) + u" of "_s + english[index] : german[index] + u' ' + rankName(rank, false);
}

const QList<CardKnowledge>& CardKnowledge::german()
{
    static const QList<CardKnowledge> list = make(makeGermanKnowledge(), false);
    return list;
}

const QList<CardKnowledge>& CardKnowledge::english()
{
    static const QList<CardKnowledge> list = make(makeEnglishKnowledge(), true);
    return list;
}

const QList<CardKnowledge>& CardKnowledge::all()
{
    // Bound on the first call, so a language switch later on still returns the list chosen then.
    static const QList<CardKnowledge>& list = Lang::isEnglish() ? english() : german();
    return list;
}

CardKnowledge CardKnowledge::byNumber(qint64 n)
{
    // A number that fails isValidNumber() or lies beyond all() gets an entry that holds only its
    // number and language.
    if (LenormandCard::isValidNumber(n) && n <= all().size())
        return all()[n - 1];
    CardKnowledge none;
    none.number = n;
    none.isEnglish = Lang::isEnglish();
    return none;
}

QList<int> CardSearch::find(const QString& query, const QMap<int, QString>& ownWords, const QList<LenormandCard>& cards,
    const QList<CardKnowledge>& knowledge)
{
    const auto trimmed = query.trimmed();
    QList<int> found;
    bool isNumber = false;
    // The query must be a whole integer once trimmed: " 7 " finds only card 7, and a number that
    // no card has finds nothing.
    const auto number = trimmed.toInt(&isNumber);
    const ReadingSearch::Finder finder(ReadingSearch::fold(trimmed));
    for (const auto& card : cards) {
        // A number finds its card, not every text with that digit in it.
        if (isNumber) {
            if (card.number == number)
                found.append(int(card.number));
            continue;
        }
        // A line break between the parts keeps a query from matching across two of them.
        QStringList parts { card.name, card.keywords.join(u'\n'), card.shortMeaning };
        // Readers know the cards by both names: "Fuchs" finds the Fox under the English interface, "fox" under the
        // German one.
        if (LenormandCard::isValidNumber(card.number))
            for (const auto* names : { &LenormandCard::german(), &LenormandCard::english() })
                parts.append(names->at(card.number - 1).name);
        if (LenormandCard::isValidNumber(card.number) && card.number <= knowledge.size())
            parts.append(knowledge[card.number - 1].meaning);
        // A card without own words adds an empty part.
        parts.append(ownWords.value(int(card.number)));
        // Every part is folded as one joined text and converted to UTF-8 for the finder.
        if (finder.in(ReadingSearch::fold(parts.join(u'\n')).toUtf8()))
            found.append(int(card.number));
    }
    return found;
}

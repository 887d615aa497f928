/*
 * Builds each language's card catalogue once and hands it out. german() fills a static list from
 * makeGerman(). english() pairs each German card's number and symbol with makeEnglishTexts() by
 * index. all() picks one of the two on its first call, and byNumber() reads that list, with a
 * placeholder for a number outside 1...36.
 */
#include "lenormandcard.h"

#include "platform/languages.h"

#include <QCoreApplication>
#include <QHash>

using namespace Qt::StringLiterals;

namespace {
#include "carddata.inc"
}

QString LenormandCard::noun() const
{
    // Everything after the first space is the noun. A name without a space is returned whole.
    const auto blank = name.indexOf(u' ');
    return blank < 0 ? name : name.mid(blank + 1);
}

const QList<LenormandCard>& LenormandCard::german()
{
    static const QList<LenormandCard> cards = makeGerman();
    return cards;
}

const QList<LenormandCard>& LenormandCard::english()
{
    static const QList<LenormandCard> cards = [] {
        const auto& german = LenormandCard::german();
        const auto texts = makeEnglishTexts();
        QList<LenormandCard> result;
        // Pairing stops at the shorter list, so a missing English text drops its card rather than
        // reading past the end.
        const auto count = std::min(german.size(), texts.size());
        result.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            result.append(
                { german[i].number, texts[i].name, german[i].symbol, texts[i].keywords, texts[i].shortMeaning });
        return result;
    }();
    return cards;
}

const QList<LenormandCard>& LenormandCard::all()
{
    // The list is chosen once, so a language change later in the run does not change what all()
    // returns.
    static const QList<LenormandCard>& cards = Lang::isEnglish() ? english() : german();
    return cards;
}

LenormandCard LenormandCard::byNumber(qint64 n)
{
    if (isValidNumber(n))
        return all()[n - 1];
    // Only a hand-edited journal can hold such a number; show it rather than hide the reading.
    return { n, QCoreApplication::translate("LenormandCard", "Unbekannte Karte %1").arg(n), u"\u2754"_s, {}, {} };
}

size_t qHash(const LenormandCard& card, size_t seed) noexcept
{
    seed = qHashMulti(seed, card.number, card.name, card.symbol, card.keywords.size());
    for (const auto& keyword : card.keywords)
        seed = qHashMulti(seed, keyword);
    return qHashMulti(seed, card.shortMeaning);
}

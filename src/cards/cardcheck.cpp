// Finds cards that an interpretation names although they were not drawn: models like to borrow pairs from the
// handbook in their prompt.

#include "reading.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Only these German nouns are distinctive enough; "das Herz" or "die Sonne" are everyday words.
constexpr qint64 germanChecked[] = { 1, 2, 7, 8, 9, 10, 11, 12, 14, 15, 17, 18, 19, 23, 30 };

struct Pattern {
    QString noun;
    // Compared case-folded: a topic can be a hand-edited megabyte, and one folding of it costs far less than a
    // case-insensitive search through it for every card.
    QString foldedNoun;
    QRegularExpression expression;
    [[nodiscard]] bool isValid() const { return !noun.isEmpty(); }
};

struct Patterns {
    QList<Pattern> english; // index = card number - 1
    QList<Pattern> german; // index = card number - 1; invalid for cards the German check skips
};

const Patterns& patterns()
{
    static const Patterns all = [] {
        constexpr auto options = QRegularExpression::UseUnicodePropertiesOption;
        Patterns p;
        for (const auto& card : LenormandCard::english()) {
            const auto noun = card.noun();
            p.english.append(
                { noun, noun.toCaseFolded(), QRegularExpression(u"\\b[Tt]he "_s + noun + u"\\b"_s, options) });
        }
        p.german.resize(LenormandCard::german().size());
        for (const auto n : germanChecked) {
            const auto noun = LenormandCard::german()[n - 1].noun();
            p.german[n - 1] = { noun, noun.toCaseFolded(),
                QRegularExpression(u"\\b([Dd](er|ie|as|en|em|es)|Karte) "_s + noun + u"(e?[sn])?\\b"_s, options) };
        }
        return p;
    }();
    return all;
}

bool mentions(const Pattern& pattern, const QString& text, const QString& foldedTopic)
{
    if (foldedTopic.contains(pattern.foldedNoun))
        return false;
    return pattern.expression.match(text).hasMatch();
}

}

QList<LenormandCard> Reading::undrawnCards(const QString& text, const QSet<qint64>& drawn, const QString& topic)
{
    QList<LenormandCard> result;
    if (text.isEmpty())
        return result;
    const auto& p = patterns();
    const auto folded = topic.toCaseFolded();
    const auto count = std::min(p.english.size(), p.german.size());
    for (qsizetype i = 0; i < count; ++i) {
        const qint64 n = i + 1;
        if (drawn.contains(n))
            continue;
        if (mentions(p.english[i], text, folded) || (p.german[i].isValid() && mentions(p.german[i], text, folded)))
            result.append(LenormandCard::byNumber(n));
    }
    return result;
}

#include "readingsearch.h"

using namespace Qt::StringLiterals;

namespace {

// One character folded: marks dropped, decompositions folded in turn (so "ǖ" gives "u" and "ﬁ" gives "fi"), the rest
// case-folded. Character by character rather than by normalizing the whole text, which took seconds for a large
// journal.
void appendFolded(QString& out, char32_t c)
{
    if (c < 0x80) {
        out += QChar(char16_t(c >= 'A' && c <= 'Z' ? c + 32 : c));
        return;
    }
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return;
    default:
        break;
    }
    if (QChar::decompositionTag(c) != QChar::NoDecomposition) {
        const auto parts = QChar::decomposition(c);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (parts[i].isHighSurrogate() && i + 1 < parts.size() && parts[i + 1].isLowSurrogate()) {
                appendFolded(out, QChar::surrogateToUcs4(parts[i], parts[i + 1]));
                ++i;
            } else {
                appendFolded(out, parts[i].unicode());
            }
        }
        return;
    }
    const auto folded = QChar::toCaseFolded(c);
    if (QChar::requiresSurrogates(folded)) {
        out += QChar(QChar::highSurrogate(folded));
        out += QChar(QChar::lowSurrogate(folded));
    } else {
        out += QChar(char16_t(folded));
    }
}

}

QString ReadingSearch::fold(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = text[i];
        if (c.unicode() < 0x80) {
            const auto u = c.unicode();
            out += QChar(char16_t(u >= 'A' && u <= 'Z' ? u + 32 : u));
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            appendFolded(out, QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            appendFolded(out, c.unicode());
        }
    }
    return out;
}

QString ReadingSearch::searchText(const Reading& reading, const QList<LenormandCard>& cards)
{
    // A line break between the parts keeps a query from matching across two of them.
    QString text = reading.title();
    const auto add = [&text](const QString& part) {
        if (part.isEmpty())
            return;
        text += u'\n';
        text += part;
    };
    add(reading.interpretation);
    if (reading.chat)
        for (const auto& message : *reading.chat)
            add(message.text);
    add(reading.notes);
    for (const auto number : reading.allCards())
        if (LenormandCard::isValidNumber(number) && number <= cards.size())
            add(cards[number - 1].name);
    return fold(text);
}

bool ReadingSearch::matches(const Reading& reading, const QString& query, const QList<LenormandCard>& cards)
{
    const auto folded = fold(query.trimmed());
    return folded.isEmpty() || searchText(reading, cards).contains(folded);
}

/*
 * Folds texts so that searches ignore case and diacritics, and finds a folded query in folded
 * texts. fold walks the UTF-16 text, writing ASCII straight into a preallocated result and handing
 * every other character (a surrogate pair joined first) to appendFolded, which drops marks, folds
 * decompositions part by part and case-folds the rest. searchText joins the parts of a reading
 * that a search sees with line breaks, then folds the whole. Finder compiles its query once as a
 * hyperscan literal where it can and otherwise searches with indexOf. matches builds both for a
 * single check.
 */
#include "readingsearch.h"

#include <algorithm>
#include <climits>
#include <hs.h>

using namespace Qt::StringLiterals;

namespace {

// One character folded: marks dropped, decompositions folded in turn (so "ǖ" gives "u" and "ﬁ" gives "fi"), the rest
// case-folded. Character by character rather than by normalizing the whole text, which took seconds for a large
// journal.
void appendFolded(QString& out, char32_t c)
{
    // ASCII has no marks or decompositions, so lowering 'A'–'Z' is its whole fold.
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
    // Every part of the decomposition is folded again, so a part that is a mark is dropped and a
    // part that decomposes further is split in turn.
    if (QChar::decompositionTag(c) != QChar::NoDecomposition) {
        const auto parts = QChar::decomposition(c);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            // Decompositions come back as UTF-16, so a part beyond the BMP arrives as a surrogate
            // pair and must be joined before it is folded.
            if (parts[i].isHighSurrogate() && i + 1 < parts.size() && parts[i + 1].isLowSurrogate()) {
                appendFolded(out, QChar::surrogateToUcs4(parts[i], parts[i + 1]));
                ++i;
            } else {
                appendFolded(out, parts[i].unicode());
            }
        }
        return;
    }
    // The folded code point may lie beyond the BMP, and then it is written as a surrogate pair.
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
    // Written straight into the result: nearly every character is ASCII and maps to one.
    QString out(text.size(), Qt::Uninitialized);
    // Raw pointer into out's buffer. It is taken again after every resize, because a resize may
    // move the buffer.
    auto* to = reinterpret_cast<char16_t*>(out.data());
    qsizetype length = 0;
    QString other;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto u = text[i].unicode();
        if (u < 0x80) {
            // Adding 32 maps 'A' (65) to 'a' (97).
            to[length++] = u >= 'A' && u <= 'Z' ? u + 32 : u;
            continue;
        }
        other.clear();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            appendFolded(other, QChar::surrogateToUcs4(text[i], text[i + 1]));
            ++i;
        } else {
            appendFolded(other, u);
        }
        // The buffer starts at one unit per input unit. A character that folds into more units,
        // such as "ﬁ" into "fi", can outgrow it, and doubling keeps the growth amortized.
        if (length + other.size() > out.size()) {
            out.resize(std::max(out.size() * 2, length + other.size()));
            to = reinterpret_cast<char16_t*>(out.data());
        }
        std::copy(other.utf16(), other.utf16() + other.size(), to + length);
        length += other.size();
    }
    // Drops the unwritten tail, which is left over whenever marks were dropped or nothing grew.
    out.truncate(length);
    return out;
}

QString ReadingSearch::searchText(const Reading& reading, const QList<LenormandCard>& cards)
{
    // A line break between the parts keeps a query from matching across two of them.
    QString text = reading.title();
    // Empty parts add no line break.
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
    // Only numbers within the list are looked up, since cards[number - 1] would read past its end
    // otherwise.
    for (const auto number : reading.allCards())
        if (LenormandCard::isValidNumber(number) && number <= cards.size())
            add(cards[number - 1].name);
    return fold(text);
}

struct ReadingSearch::Finder::Engine {
    hs_database_t* database = nullptr;
    hs_scratch_t* scratch = nullptr;

    // Frees whatever the constructor had allocated before it stopped: a failed step leaves a
    // half-built Engine to this destructor.
    ~Engine()
    {
        hs_free_scratch(scratch);
        hs_free_database(database);
    }
};

ReadingSearch::Finder::Finder(const QString& foldedQuery)
    : m_query(foldedQuery.toUtf8())
{
    // Hyperscan needs SSSE3 on x86; without it, or should it refuse the query, the C library searches.
    if (m_query.isEmpty() || hs_valid_platform() != HS_SUCCESS)
        return;
    // The engine becomes m_engine only when every step has succeeded. On an early return it is
    // destroyed here, m_engine stays null, and in() falls back to indexOf.
    auto engine = std::make_unique<Engine>();
    hs_compile_error_t* error = nullptr;
    // Compiled as a literal, so no character of the query acts as a pattern. SINGLEMATCH reports
    // at most one match.
    if (hs_compile_lit(m_query.constData(), HS_FLAG_SINGLEMATCH, size_t(m_query.size()), HS_MODE_BLOCK, nullptr,
            &engine->database, &error)
        != HS_SUCCESS) {
        hs_free_compile_error(error);
        return;
    }
    if (hs_alloc_scratch(engine->database, &engine->scratch) != HS_SUCCESS)
        return;
    m_engine = std::move(engine);
}

ReadingSearch::Finder::~Finder() = default;
ReadingSearch::Finder::Finder(Finder&&) noexcept = default;
ReadingSearch::Finder& ReadingSearch::Finder::operator=(Finder&&) noexcept = default;

bool ReadingSearch::Finder::in(QByteArrayView foldedText) const
{
    if (m_query.isEmpty())
        return true;
    // A text shorter than the query cannot hold it.
    if (foldedText.size() < m_query.size())
        return false;
    // hs_scan takes an unsigned length, so a longer text goes the indexOf way.
    if (m_engine && foldedText.size() <= qsizetype(UINT_MAX)) {
        // Stopping at the first match is how hyperscan says "found".
        const auto stop = [](unsigned, unsigned long long, unsigned long long, unsigned, void*) -> int { return 1; };
        // The callback's nonzero return ends the scan with HS_SCAN_TERMINATED, which therefore
        // means found. HS_SUCCESS means the scan ran to the end without a match.
        return hs_scan(m_engine->database, foldedText.data(), unsigned(foldedText.size()), 0, m_engine->scratch, stop,
                   nullptr)
            == HS_SCAN_TERMINATED;
    }
    return QByteArrayView(foldedText).indexOf(m_query) >= 0;
}

bool ReadingSearch::matches(const Reading& reading, const QString& query, const QList<LenormandCard>& cards)
{
    // The query is trimmed before folding, so a blank query becomes empty and in() matches it.
    // Both sides are compared as UTF-8.
    return Finder(fold(query.trimmed())).in(searchText(reading, cards).toUtf8());
}

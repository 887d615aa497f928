/*
 * Turns drawn or computed cards into Reading records and renders them for the screens and the
 * prompts. fromNumbers, fromDeck and fromSpread check their input, write the steps, and pass
 * through finish(), which reduces the summands to a quintessence and root and stamps the id and
 * date; dailyCard builds its record directly. Dates are seconds from referenceDate(), converted by
 * dateTime() and referenceSeconds(). The version methods keep interpretation equal to
 * versions[shownVersion].text whenever versions is not empty. The label and text methods depend on
 * laidSpread() and fall back to plain laid order when the spread is unknown or holds the wrong
 * number of cards.
 */
#include "reading.h"

#include "platform/languages.h"

#include <QLocale>
#include <QTimeZone>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Every stored date counts from this instant. It is a function-local static, so it is built on
// first use.
const QDateTime& referenceDate()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return reference;
}

// Puts the separator only between numbers, so an empty list gives an empty string.
QString joinNumbers(const QList<qint64>& numbers, QStringView separator)
{
    QString text;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += separator;
        text += QString::number(numbers[i]);
    }
    return text;
}

QString cardLabel(qint64 n)
{
    return Reading::tr("Karte %1").arg(n);
}

// "Karte 13 (Das Kind)"
QString named(qint64 n)
{
    // byNumber gives a placeholder name for a number outside 1...36, so a step text is always
    // produced.
    return cardLabel(n) + u" ("_s + LenormandCard::byNumber(n).name + u')';
}

QString digitSumText(qint64 n, qint64 sum)
{
    return Reading::tr("Quersumme von %1").arg(n) + u" = "_s + QString::number(sum);
}

// `explained`: the quintessence and root get their steps; a tableau leaves them out, its sum never changing.
Reading finish(const QList<qint64>& summands, const QList<qint64>& cards, QStringList steps, const QString& question,
    Reading::Mode mode, const QList<qint64>& numbers, bool explained = true)
{
    qint64 t = 0;
    for (const auto summand : summands)
        t += summand;

    QString essenceStep
        = Reading::tr("Quintessenz") + u": "_s + joinNumbers(summands, u" + ") + u" = "_s + QString::number(t);
    // Sums above 36 are reduced by digit sums until they name a card. For example, 5 + 20 + 34 =
    // 59 becomes 14, while a sum of 36 or less is kept as it is.
    while (t > 36) {
        const auto d = Reading::digitSum(t);
        essenceStep += u" | "_s + digitSumText(t, d);
        t = d;
    }
    essenceStep += u" | "_s + named(t);
    if (explained)
        steps.append(essenceStep);

    std::optional<qint64> root;
    // Only a quintessence of 10 or more gets a root. 14 gives 5, and 29 gives 11 and then 2, while
    // 1...9 leave root empty.
    if (t >= 10) {
        qint64 r = t;
        while (r > 9)
            r = Reading::digitSum(r);
        root = r;
        if (explained)
            steps.append(Reading::tr("Tiefere Wurzel") + u": "_s + digitSumText(t, r) + u" | "_s + named(r));
    }

    Reading reading;
    reading.id = QUuid::createUuid();
    // The reading is dated now, when it is made. dailyCard sets its date from its own argument
    // instead.
    reading.date = Reading::referenceSeconds(QDateTime::currentDateTimeUtc());
    reading.question = question;
    reading.mode = mode;
    reading.numbers = numbers;
    reading.cards = cards;
    reading.essence = t;
    reading.root = root;
    reading.steps = steps;
    return reading;
}

}

QString ChatMessage::roleText(Role role)
{
    // Every role other than user is written as assistant. roleFrom reads both texts back and gives
    // nothing for any other.
    return role == Role::user ? u"user"_s : u"assistant"_s;
}

std::optional<ChatMessage::Role> ChatMessage::roleFrom(const QString& text)
{
    if (text == u"user")
        return Role::user;
    if (text == u"assistant")
        return Role::assistant;
    return std::nullopt;
}

size_t qHash(const AnswerSource& source, size_t seed) noexcept
{
    // Whether a date exists is mixed in separately, so a missing date and a date of 0 are hashed
    // differently.
    return qHashMulti(seed, source.provider, source.model, source.date.has_value(), source.date.value_or(0));
}

size_t qHash(const ChatMessage& message, size_t seed) noexcept
{
    return qHashMulti(seed, int(message.role), message.text, message.source, message.kind);
}

size_t qHash(const InterpretationVersion& version, size_t seed) noexcept
{
    return qHashMulti(seed, version.text, version.source);
}

QString AnswerSource::line() const
{
    QStringList parts;
    // Each part is added only when it is known, so an empty source gives an empty line.
    if (!provider.isEmpty())
        parts.append(provider);
    if (!model.isEmpty())
        parts.append(model);
    if (date) {
        const auto locale = Lang::locale();
        // A scratch Reading lends its dateTime() conversion, clamp included, to the answer's
        // seconds.
        Reading instant;
        instant.date = *date;
        const auto local = instant.dateTime().toLocalTime();
        // The locale's short date with the year in full: "17.12.2026", "12/17/2026".
        auto format = locale.dateFormat(QLocale::ShortFormat);
        // Two-digit years are widened, so "dd.MM.yy" becomes "dd.MM.yyyy". A pattern that already
        // holds yyyy is left alone.
        if (!format.contains(u"yyyy"_s))
            format.replace(u"yy"_s, u"yyyy"_s);
        parts.append(
            locale.toString(local.date(), format) + u' ' + locale.toString(local.time(), QLocale::ShortFormat));
    }
    return parts.join(u" · "_s);
}

AnswerSource AnswerSource::now(const QString& provider, const QString& model)
{
    return { provider, model, Reading::referenceSeconds(QDateTime::currentDateTimeUtc()) };
}

int Reading::versionCount() const
{
    // A reading interpreted before versions were recorded has its text but an empty list, and
    // counts as one version.
    if (!versions.isEmpty())
        return int(versions.size());
    return interpretation.isEmpty() ? 0 : 1;
}

QString Reading::sourceLine() const
{
    // value() gives an empty version for an index out of range, and its source gives an empty
    // line.
    return versions.isEmpty() ? QString() : versions.value(shownVersion).source.line();
}

void Reading::addVersion(const QString& text, const AnswerSource& source)
{
    // The interpretation from before versions is kept as version 0 with no source, so the new
    // version does not replace it.
    if (versions.isEmpty() && !interpretation.isEmpty())
        versions.append({ interpretation, {} });
    versions.append({ text, source });
    shownVersion = versions.size() - 1;
    interpretation = text;
}

bool Reading::showVersion(qsizetype index)
{
    // An empty versions list rejects every index, even 0.
    if (index < 0 || index >= versions.size())
        return false;
    shownVersion = index;
    interpretation = versions[index].text;
    return true;
}

bool Reading::removeVersion(qsizetype index)
{
    // At least one version must remain, so removal never empties the list.
    if (index < 0 || index >= versions.size() || versions.size() < 2)
        return false;
    versions.removeAt(index);
    // The shown one removed: the one before it takes its place.
    if (shownVersion > index || (shownVersion == index && index > 0))
        --shownVersion;
    // With versions A, B, C and 2 shown, removing 1 moves shownVersion to 1, which is still C.
    // Removing a shown 0 keeps index 0, which is now the former B.
    interpretation = versions[shownVersion].text;
    return true;
}

QString Reading::idText() const
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QString Reading::parentIDText() const
{
    return parentID ? parentID->toString(QUuid::WithoutBraces).toUpper() : QString();
}

QList<int> Reading::cardNumbers() const
{
    QList<int> list;
    const auto shown = std::min(cards.size(), mostCards);
    list.reserve(shown);
    for (qsizetype i = 0; i < shown; ++i)
        list.append(int(cards[i]));
    return list;
}

QStringList Reading::shownSteps() const
{
    // One step more is shown rather than named: the note always stands for several.
    if (steps.size() <= mostShownSteps + 1)
        return steps;
    // For example, 75 steps give the first 60 and a note naming 15 more, while 61 steps are shown
    // whole.
    auto shown = steps.first(mostShownSteps);
    shown.append(tr("… und %1 weitere Schritte, vollständig im exportierten Text.").arg(steps.size() - mostShownSteps));
    return shown;
}

QVariantList Reading::chatMessages() const
{
    QVariantList list;
    // A reading with no conversation gives an empty list.
    for (const auto& message : chat.value_or(QList<ChatMessage>()))
        list.append(QVariantMap { { u"role"_s, ChatMessage::roleText(message.role) }, { u"text"_s, message.text },
            { u"source"_s, message.source.line() }, { u"version"_s, message.marksVersion() } });
    return list;
}

QDateTime Reading::dateTime() const
{
    // A hand-edited date can lie beyond any calendar; it is pinned to a distant but valid instant rather than
    // overflowing the conversion.
    constexpr double limit = 1e16; // milliseconds, some 300,000 years
    // Seconds become milliseconds, clamped to ±1e16 and rounded, so a huge or very negative stored
    // value still gives a usable QDateTime.
    return referenceDate().addMSecs(qRound64(std::clamp(date * 1000.0, -limit, limit)));
}

double Reading::referenceSeconds(const QDateTime& instant)
{
    // msecsTo counts whole milliseconds, so any finer fraction of the instant is lost in the
    // stored seconds.
    return double(referenceDate().msecsTo(instant)) / 1000.0;
}

QString Reading::title() const
{
    // A daily card without a question is titled with its local day in the long date format.
    if (question.isEmpty() && isDailyCard())
        return tr("Tageskarte vom %1").arg(QLocale().toString(localDay(), QLocale::LongFormat));
    return question.isEmpty() ? tr("Offene Legung") : question;
}

bool Reading::isDailyCard() const
{
    return spreadKind() == Spread::Kind::Day1;
}

QDate Reading::localDay() const
{
    return dateTime().toLocalTime().date();
}

QString Reading::displayTitle() const
{
    const auto text = title();
    // Length is counted in UTF-16 units. cutPosition keeps the cut from splitting a surrogate
    // pair.
    if (text.size() <= longestQuestion)
        return text;
    return text.left(cutPosition(text, longestQuestion)) + u'…';
}

qsizetype Reading::cutPosition(const QString& text, qsizetype length)
{
    if (length <= 0)
        return 0;
    if (length >= text.size())
        return text.size();
    // For example, a cut at 5, where units 4 and 5 form a surrogate pair, returns 4 and leaves the
    // whole pair out.
    return text[length].isLowSurrogate() && text[length - 1].isHighSurrogate() ? length - 1 : length;
}

const QStringList& Reading::positions()
{
    static const QStringList texts = { tr("Vergangenheit · Impuls"), tr("Gegenwart · Fokus"), tr("Zukunft · Tendenz") };
    return texts;
}

QString Reading::cardsText() const
{
    // Readings with a stored spread, except daily cards, are written by spreadCardsText.
    // Three-card readings and daily cards are written here.
    if (!spread.isEmpty() && !isDailyCard())
        return spreadCardsText();
    QStringList lines;
    lines.append(tr("Thema") + u": "_s + title());
    if (!numbers.isEmpty())
        lines.append(tr("Sechs Zahlen als Impuls (daraus wurden die Karten berechnet, es sind keine Kartennummern)")
            + u": "_s + joinNumbers(numbers, u", "));
    lines.append(tr("Gezogene Karten") + u':');
    if (isDailyCard()) {
        // The one card is the whole reading: no positions, and its quintessence would only repeat it.
        for (const auto card : cards)
            lines.append(tr("Tageskarte") + u": "_s + LenormandCard::byNumber(card).name);
        return lines.join(u'\n');
    }
    const auto& labels = positions();
    // Only as many cards as there are labels get a line, so any card past the third is left out.
    for (qsizetype i = 0; i < std::min(labels.size(), cards.size()); ++i)
        lines.append(labels[i] + u": "_s + LenormandCard::byNumber(cards[i]).name);
    lines.append(tr("Quintessenz") + u": "_s + LenormandCard::byNumber(essence).name);
    if (root)
        lines.append(tr("Tiefere Wurzel") + u": "_s + LenormandCard::byNumber(*root).name);
    return lines.join(u'\n');
}

QString Reading::spreadCardsText() const
{
    QStringList lines;
    lines.append(tr("Thema") + u": "_s + title());
    lines.append(tr("Legeart") + u": "_s + spreadLabel());
    if (!numbers.isEmpty())
        lines.append(tr("Sechs Zahlen als Impuls (daraus wurden die Karten berechnet, es sind keine Kartennummern)")
            + u": "_s + joinNumbers(numbers, u", "));
    lines.append(tr("Gezogene Karten") + u':');
    const auto kind = laidSpread();
    const auto name = [this](qsizetype i) { return LenormandCard::byNumber(cards[i]).name; };
    // laidSpread() is set only when the card count matches the spread, so the rows are read from a
    // list of the size the spread expects.
    if (kind && Spread::isTableau(*kind)) {
        // Row by row, as the cards lie; the houses and every other relation follow in the facts of the prompt.
        const auto columns = Spread::columns(*kind);
        const auto grid = Spread::rows(*kind) * columns;
        for (int row = 0; row < Spread::rows(*kind); ++row) {
            QStringList names;
            for (int column = 0; column < columns; ++column)
                names.append(name(row * columns + column));
            lines.append(tr("Reihe %1").arg(row + 1) + u": "_s + names.join(u", "));
        }
        // Cards beyond the rows × columns grid are listed together on one line as fate cards.
        if (cards.size() > grid) {
            QStringList names;
            for (auto i = grid; i < cards.size(); ++i)
                names.append(name(i));
            lines.append(QCoreApplication::translate("Spread", "Schicksalskarten") + u": "_s + names.join(u", "));
        }
        if (significator)
            lines.append(tr("Personenkarte") + u": "_s + LenormandCard::byNumber(*significator).name);
        return lines.join(u'\n');
    }
    // Any spread that is not a fitting tableau lists every card with its positionLabel.
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const auto label = positionLabel(i);
        lines.append(label + u": "_s + name(i));
    }
    if (showsQuintessence()) {
        lines.append(tr("Quintessenz") + u": "_s + LenormandCard::byNumber(essence).name);
        if (root)
            lines.append(tr("Tiefere Wurzel") + u": "_s + LenormandCard::byNumber(*root).name);
    }
    return lines.join(u'\n');
}

QString Reading::positionLabel(qsizetype index) const
{
    static const QStringList squareRows = { tr("Gedanken"), tr("was wirklich ist"), tr("was trägt") };
    static const QStringList squareColumns = { tr("Vergangenheit"), tr("Gegenwart"), tr("Zukunft") };
    if (isDailyCard())
        return tr("Tageskarte");
    const auto kind = laidSpread();
    // An empty optional compares unequal to every Kind, so an unknown or unfitting spread falls
    // through to "Position n".
    if (kind == Spread::Kind::Three)
        return positions().value(index);
    if (kind && Spread::isTableau(*kind))
        return Spread::houseLabel(int(index + 1));
    auto label = tr("Position %1").arg(index + 1);
    // In the nine-card square, index 4 gives row 4 / 3 = 1 and column 4 % 3 = 1, which is the
    // middle of each list.
    if (kind == Spread::Kind::Square9)
        label += u" ("_s + squareRows[index / 3] + u" · "_s + squareColumns[index % 3] + u')';
    else if (kind == Spread::Kind::Line5 && index == 2)
        label += u" ("_s + QCoreApplication::translate("Spread", "Mitte") + u')';
    return label;
}

QSet<qint64> Reading::allCards() const
{
    // A set, so a quintessence or root equal to a drawn card counts once.
    QSet<qint64> set(cards.cbegin(), cards.cend());
    set.insert(essence);
    if (root)
        set.insert(*root);
    return set;
}

QString Reading::modeText(Mode mode)
{
    // These fixed German texts are the stored form and are never translated. modeLabel gives the
    // translated form for display.
    return mode == Mode::numbers ? u"Sechs Zahlen"_s : u"Mischen & Ziehen"_s;
}

std::optional<Reading::Mode> Reading::modeFrom(const QString& text)
{
    if (text == u"Sechs Zahlen")
        return Mode::numbers;
    if (text == u"Mischen & Ziehen")
        return Mode::deck;
    return std::nullopt;
}

QString Reading::modeLabel(Mode mode)
{
    return mode == Mode::numbers ? tr("Sechs Zahlen") : tr("Mischen & Ziehen");
}

qint64 Reading::digitSum(qint64 n)
{
    qint64 sum = 0;
    // Only digits are summed, so the minus of a negative number is skipped and -14 gives 5.
    for (const QChar c : QString::number(n))
        if (c.isDigit())
            sum += c.digitValue();
    return sum;
}

std::optional<Reading> Reading::fromNumbers(const QList<qint64>& numbers, const QString& question)
{
    // Only exactly six numbers, each in 1...999,999,999, make a reading. Anything else gives
    // nothing.
    if (numbers.size() != 6)
        return std::nullopt;
    for (const auto n : numbers)
        if (n < 1 || n > 999'999'999)
            return std::nullopt;

    QList<qint64> cards;
    QStringList steps;
    // The pairs (1,2), (3,4) and (5,6) each give one card: their product mod 36, plus 1, which
    // lies in 1...36.
    for (int k = 1; k <= 3; ++k) {
        const auto a = numbers[2 * k - 2];
        const auto b = numbers[2 * k - 1];
        const auto p = a * b; // at most 999,999,998,000,000,001: fits
        const auto r = p % 36;
        auto w = r + 1;
        QString step = cardLabel(k) + u": "_s + QString::number(a) + u" × "_s + QString::number(b) + u" = "_s
            + QString::number(p) + u" | "_s + QString::number(p) + u" mod 36 = "_s + QString::number(r) + u" | + 1 = "_s
            + named(w);
        // A card already taken moves on to the next number, with 36 wrapping to 1, so a taken 13
        // becomes 14. At most two cards are taken, so this loop ends after at most two moves.
        while (cards.contains(w)) {
            w = w % 36 + 1;
            step += u" | "_s + tr("schon gezogen, weiter zu") + u' ' + named(w);
        }
        cards.append(w);
        steps.append(step);
    }
    // The six numbers, not the cards, are the summands of the quintessence.
    return finish(numbers, cards, steps, question, Mode::numbers, numbers);
}

std::optional<Reading> Reading::fromDeck(const QList<qint64>& drawn, const QString& question)
{
    if (drawn.size() != 3)
        return std::nullopt;
    for (qsizetype i = 0; i < drawn.size(); ++i)
        if (!LenormandCard::isValidNumber(drawn[i]) || drawn.indexOf(drawn[i]) != i)
            return std::nullopt;

    QStringList steps;
    for (qsizetype i = 0; i < drawn.size(); ++i)
        steps.append(cardLabel(i + 1) + u": "_s + named(drawn[i]));
    // Here the cards themselves are the summands, and no numbers are stored.
    return finish(drawn, drawn, steps, question, Mode::deck, {});
}

std::optional<Reading> Reading::dailyCard(qint64 card, const QDateTime& now)
{
    if (!LenormandCard::isValidNumber(card))
        return std::nullopt;
    Reading reading;
    reading.id = QUuid::createUuid();
    reading.date = referenceSeconds(now);
    reading.mode = Mode::deck;
    reading.cards = { card };
    // finish is not used: the card is its own quintessence and there is no root.
    reading.essence = card;
    reading.steps = { tr("Tageskarte") + u": "_s + named(card) };
    reading.spread = Spread::storedId(Spread::Kind::Day1);
    return reading;
}

std::optional<Reading> Reading::fromSpread(
    Spread::Kind kind, const QList<qint64>& laid, const QString& question, std::optional<qint64> significator, bool own)
{
    if (laid.size() != Spread::cardCount(kind))
        return std::nullopt;
    for (qsizetype i = 0; i < laid.size(); ++i)
        if (!LenormandCard::isValidNumber(laid[i]) || laid.indexOf(laid[i]) != i)
            return std::nullopt;
    const bool tableau = Spread::isTableau(kind);
    // A significator outside 1...36 rejects a tableau. For any other spread the significator is
    // not checked and not stored.
    if (tableau && significator && !LenormandCard::isValidNumber(*significator))
        return std::nullopt;

    QStringList steps;
    for (qsizetype i = 0; i < laid.size(); ++i)
        steps.append(cardLabel(i + 1) + u": "_s + named(laid[i]));
    // A tableau still gets its quintessence and root, but without steps for them.
    auto reading = finish(laid, laid, steps, question, Mode::deck, {}, !tableau);
    reading.spread = Spread::storedId(kind);
    if (tableau)
        reading.significator = significator.value_or(29);
    if (own)
        reading.source = ownSource();
    return reading;
}

std::optional<Spread::Kind> Reading::laidSpread() const
{
    const auto kind = spreadKind();
    // A known spread holding the wrong number of cards counts as not fitting.
    if (!kind || cards.size() != Spread::cardCount(*kind))
        return std::nullopt;
    return kind;
}

QString Reading::spreadLabel() const
{
    const auto kind = spreadKind();
    // A stored form that is not known is shown as it is.
    return kind ? Spread::label(*kind) : spread;
}

bool Reading::showsQuintessence() const
{
    // A daily card's quintessence is the card itself.
    if (isDailyCard())
        return false;
    const auto kind = spreadKind();
    // A reading without a stored spread, which is three cards, shows its quintessence.
    return !kind || Spread::showsQuintessence(*kind);
}

int Reading::focusPosition() const
{
    const auto kind = laidSpread();
    return kind ? Spread::defaultFocus(*kind, cards, significator) : 0;
}

QString Reading::howLaidLabel() const
{
    return isOwnCards() ? tr("Eigene Karten") : modeLabel(mode);
}

Spread::Relations Reading::relations(int position) const
{
    const auto kind = laidSpread();
    // Without a fitting spread, only the focus is set and every other field of Relations keeps its
    // default.
    if (!kind) {
        Spread::Relations none;
        none.focus = position;
        return none;
    }
    return Spread::relations(*kind, cards, position);
}

QString Reading::placeName(int position) const
{
    if (position < 1 || position > cards.size())
        return {};
    QStringList parts { LenormandCard::byNumber(cards[position - 1]).name };
    const auto kind = laidSpread();
    if (!kind)
        return parts.first();
    if (!Spread::isTableau(*kind)) {
        parts.append(positionLabel(position - 1));
        return parts.join(u", "_s);
    }
    parts.append(Spread::houseLabel(position));
    if (Spread::inOwnHouse(cards, position))
        parts.append(tr("im eigenen Haus"));
    const auto focus = focusPosition();
    // A card outside the grid is a fate card. Otherwise its ring distance to the focus picks the
    // phrase, and none is added when there is no focus or no distance.
    if (!Spread::cell(*kind, position).inGrid)
        parts.append(tr("Schicksalskarte"));
    else if (position == focus)
        parts.append(tr("Personenkarte"));
    else if (const auto distance = Spread::distance(*kind, position, focus); distance && focus > 0) {
        const auto ring = Spread::ring(*distance);
        parts.append(ring == Spread::Relation::Touching ? tr("berührt die Personenkarte")
                : ring == Spread::Relation::Near        ? tr("nah an der Personenkarte")
                                                        : tr("fern von der Personenkarte"));
    }
    return parts.join(u", "_s);
}

Reading::Counted Reading::countedCards() const
{
    const auto kind = laidSpread();
    // For a tableau only the cards touching the focus count. With no focus (0), the list stays
    // empty and essence and root stay unset.
    if (kind && Spread::isTableau(*kind)) {
        Counted counted;
        const auto focus = focusPosition();
        if (focus > 0)
            for (const auto position : Spread::relations(*kind, cards, focus).positions(Spread::Relation::Touching))
                counted.drawn.append(cards[position - 1]);
        return counted;
    }
    return { cards, essence, root };
}

size_t qHash(const Reading& r, size_t seed) noexcept
{
    // Each list's size is mixed in before its elements, so the same elements split differently
    // between neighbouring lists are mixed differently.
    const auto hashList = [](size_t seed, const auto& list) {
        seed = qHashMulti(seed, list.size());
        for (const auto& element : list)
            seed = qHashMulti(seed, element);
        return seed;
    };
    seed = qHashMulti(seed, r.id, r.date, r.question, int(r.mode));
    seed = hashList(seed, r.numbers);
    seed = hashList(seed, r.cards);
    seed = qHashMulti(seed, r.essence, r.root.has_value(), r.root.value_or(0));
    seed = hashList(seed, r.steps);
    seed = qHashMulti(seed, r.interpretation, r.parentID.has_value(), r.parentID.value_or(QUuid()));
    seed = qHashMulti(seed, r.chat.has_value(), r.notes);
    if (r.chat)
        seed = hashList(seed, *r.chat);
    seed = hashList(seed, r.versions);
    seed = qHashMulti(seed, r.shownVersion);
    return qHashMulti(seed, r.spread, r.significator.has_value(), r.significator.value_or(0), r.source);
}

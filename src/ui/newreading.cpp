/*
 * Static helpers behind the new-reading form, with no state of their own. parseNumber turns one
 * field's text into a 64-bit integer; numbers, allValid, showsMessage and isWrongField build on
 * it, and fromNumbers and fromDeck pass valid input to Reading and tie the result to a base
 * reading through readingOf and linked. The deck helpers shuffle with the system generator, place
 * cards on a fan and reorder sibling items for Tab. springDuration and criticallyDamped share
 * settledPhase, so an animation's length and its easing curve settle at the same point.
 */
#include "newreading.h"

#include "platform/reducemotion.h"

#include <QQuickItem>
#include <QRandomGenerator>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// ω·t at which (1 + ωt)·e^(−ωt), the distance a critically damped spring still has to go, falls to 0.1 %.
constexpr qreal settledPhase = 9.2335;

bool isBlank(QChar c)
{
    // Line breaks are deliberately not trimmed: a pasted line break makes the field invalid, not silently accepted.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

}

std::optional<qint64> NewReading::parseNumber(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // A text of only blanks ends with begin == end and is rejected below, as is a lone sign.
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    bool negative = false;
    // Only one sign is taken, so "+-5" fails at the digit check.
    if (begin < end && (text[begin] == u'+' || text[begin] == u'-')) {
        negative = text[begin] == u'-';
        ++begin;
    }
    if (begin == end)
        return std::nullopt;

    // Accumulated on the negative side, which holds one more value than the positive one.
    qint64 value = 0;
    constexpr auto lowest = std::numeric_limits<qint64>::min();
    for (auto i = begin; i < end; ++i) {
        const auto c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // This keeps value * 10 - digit at or above lowest. "-9223372036854775808" parses;
        // "9223372036854775808" reaches lowest and is rejected after the loop because it has no
        // positive counterpart.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    if (value == lowest)
        return std::nullopt;
    return -value;
}

std::optional<QList<qint64>> NewReading::numbers(const QStringList& inputs)
{
    QList<qint64> values;
    for (const auto& text : inputs) {
        // Texts that do not parse are skipped, so the count check sees only parsed values.
        if (const auto value = parseNumber(text))
            values.append(*value);
    }
    if (values.size() != 6)
        return std::nullopt;
    for (const auto n : values)
        if (n < 1 || n > largestNumber)
            return std::nullopt;
    return values;
}

bool NewReading::showsMessage(const QStringList& inputs)
{
    // Only a truly empty string counts as unfilled; a field holding just blanks counts as filled
    // and lets the message show.
    return std::none_of(inputs.begin(), inputs.end(), [](const QString& text) { return text.isEmpty(); })
        && !allValid(inputs);
}

bool NewReading::isWrongField(const QString& text)
{
    if (text.isEmpty())
        return false;
    const auto value = parseNumber(text);
    return !value || *value < 1 || *value > largestNumber;
}

QStringList NewReading::randomImpulses()
{
    QStringList texts;
    for (int i = 0; i < 6; ++i)
        texts.append(QString::number(QRandomGenerator::system()->bounded(1, 1000)));
    return texts;
}

QList<int> NewReading::shuffled(QList<int> deck)
{
    std::shuffle(deck.begin(), deck.end(), *QRandomGenerator::system());
    return deck;
}

CardPlacement NewReading::fanPosition(int index, int count, qreal width, bool gathered, bool drawn)
{
    if (gathered)
        return { width * 0.5 - cardWidth / 2, 40, 0 };
    // Clamping to at least 1 avoids a division by zero for a single card, which then sits at x 0
    // with spread −1.
    const qreal last = std::max(count - 1, 1);
    const qreal spread = index / last * 2 - 1;
    // Example: count 5 and width 500 give last 4. Index 2 has spread 0, so x is 208, y is 40 and
    // rotation is 0. Index 0 has spread −1, so x is 0, y is 66 and rotation is −12°. A drawn card
    // sits 38 higher.
    return { index * (width - cardWidth) / last, 26 * spread * spread + 40 - (drawn ? drawnLift : 0), 12 * spread };
}

void NewReading::stackInOrder(const QVariantList& items)
{
    QQuickItem* previous = nullptr;
    for (const auto& value : items) {
        auto* item = qobject_cast<QQuickItem*>(value.value<QObject*>());
        if (!item)
            continue;
        // An item under another parent is left in place but still becomes the anchor for the next
        // item.
        if (previous && item->parentItem() == previous->parentItem())
            item->stackAfter(previous);
        previous = item;
    }
}

QStringList NewReading::modeLabels()
{
    return { Reading::modeLabel(Reading::Mode::numbers), Reading::modeLabel(Reading::Mode::deck) };
}

Reading NewReading::linked(Reading reading, const std::optional<Reading>& base)
{
    // The base's baseID is used rather than its own ID; without a base the parent is cleared.
    reading.parentID = base ? std::optional(base->baseID()) : std::nullopt;
    return reading;
}

std::optional<Reading> NewReading::readingOf(const QVariant& value)
{
    // Null and every other variant type give nothing, so QML may pass null as the base.
    if (value.metaType() != QMetaType::fromType<Reading>())
        return std::nullopt;
    return value.value<Reading>();
}

QVariant NewReading::fromNumbers(const QStringList& inputs, const QString& question, const QVariant& base)
{
    const auto values = numbers(inputs);
    if (!values)
        return {};
    const auto reading = Reading::fromNumbers(*values, question.trimmed());
    // An invalid QVariant reaches QML as undefined when Reading refuses the numbers.
    return reading ? QVariant::fromValue(linked(*reading, readingOf(base))) : QVariant();
}

QVariant NewReading::fromDeck(const QList<int>& cards, const QString& question, const QVariant& base)
{
    const auto reading = Reading::fromDeck(QList<qint64>(cards.begin(), cards.end()), question.trimmed());
    return reading ? QVariant::fromValue(linked(*reading, readingOf(base))) : QVariant();
}

int NewReading::springDuration(qreal period)
{
    // An undamped period T means ω = 2π/T, so the settled time is settledPhase·T/2π. Example: T =
    // 0.5 s gives 0.7348 s, which rounds to 735 ms.
    return qRound(settledPhase * period / (2 * M_PI) * 1000);
}

qreal NewReading::criticallyDamped(qreal progress)
{
    // x(t) = 1 − (1 + ωt)·e^(−ωt) from rest, cut where it has settled and stretched to end exactly at 1, so the
    // animation stops without a visible jump.
    static const qreal end = 1 - (1 + settledPhase) * std::exp(-settledPhase);
    // At progress 1 the numerator equals end, so the curve returns exactly 1.
    const auto phase = settledPhase * std::clamp(progress, 0.0, 1.0);
    return (1 - (1 + phase) * std::exp(-phase)) / end;
}

QEasingCurve NewReading::springEasing()
{
    QEasingCurve curve;
    // This works because criticallyDamped is static and so fits a plain function pointer.
    curve.setCustomType(&criticallyDamped);
    return curve;
}

bool NewReading::reduceMotion()
{
    return ReduceMotion::requested();
}

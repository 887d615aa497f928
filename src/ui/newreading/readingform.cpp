/*
 * Static rules of the new-reading form, with no state kept between calls. Field texts go through
 * parseNumber, numbers() accepts exactly six of them in 1...largestNumber, and allValid,
 * showsMessage and isWrongField turn that into what the screen marks. The from* builders trim the
 * question, hand numbers or cards to Reading's constructors and pass the result through linked(),
 * so a follow-up points at the base reading's baseID. An empty QVariant stands for a reading that
 * Reading refused. The significator is read from and written to Settings, and LenormandCard
 * decides which numbers count.
 */
#include "readingform.h"

#include "cards/lenormandcard.h"
#include "platform/settings.h"

#include <QRandomGenerator>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Tab and every Unicode space separator count as blank, the no-break space among them.
bool isBlank(QChar c)
{
    // Line breaks are deliberately not trimmed: a pasted line break makes the field invalid, not silently accepted.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

}

std::optional<qint64> ReadingForm::parseNumber(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    bool negative = false;
    // A lone sign reaches the empty check below and fails, as an empty or all-blank text does.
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
        // Rejects a digit that would carry value*10 - digit below the lowest qint64. Division
        // truncates toward zero, which keeps the bound exact. For "-9223372036854775808" the last
        // step has value -922337203685477580, digit 8 and bound -922337203685477580, so it passes.
        // A final 9 would fail.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // A magnitude of 2^63, as in "9223372036854775808", has no positive qint64 and fails.
    if (value == lowest)
        return std::nullopt;
    return -value;
}

std::optional<QList<qint64>> ReadingForm::numbers(const QStringList& inputs)
{
    QList<qint64> values;
    for (const auto& text : inputs) {
        // Unparsable fields are dropped before the count, so the count is of parsed values and a
        // blank field makes it fail.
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

bool ReadingForm::showsMessage(const QStringList& inputs)
{
    // {"1","2","3","4","5",""} stays quiet because one field is empty, while
    // {"1","2","3","4","5","0"} shows the message.
    return std::none_of(inputs.begin(), inputs.end(), [](const QString& text) { return text.isEmpty(); })
        && !allValid(inputs);
}

bool ReadingForm::isWrongField(const QString& text)
{
    if (text.isEmpty())
        return false;
    const auto value = parseNumber(text);
    // A text of blanks only is not empty, fails to parse and is marked wrong.
    return !value || *value < 1 || *value > largestNumber;
}

QStringList ReadingForm::randomImpulses()
{
    QStringList texts;
    for (int i = 0; i < 6; ++i)
        texts.append(QString::number(QRandomGenerator::system()->bounded(1, 1000)));
    return texts;
}

QStringList ReadingForm::modeLabels()
{
    return { Reading::modeLabel(Reading::Mode::numbers), Reading::modeLabel(Reading::Mode::deck) };
}

QStringList ReadingForm::formChoices()
{
    // Indexes 0 and 1 stay those of modeLabels(), and the own-cards choice is index 2.
    return modeLabels() << tr("Eigene Karten");
}

Reading ReadingForm::linked(Reading reading, const std::optional<Reading>& base)
{
    // Any parent the reading carried is overwritten: it becomes the base's baseID, or none when
    // there is no base.
    reading.parentID = base ? std::optional(base->baseID()) : std::nullopt;
    return reading;
}

std::optional<Reading> ReadingForm::readingOf(const QVariant& value)
{
    // Only a QVariant holding exactly a Reading counts. Null, undefined or any other type means no
    // base.
    if (value.metaType() != QMetaType::fromType<Reading>())
        return std::nullopt;
    return value.value<Reading>();
}

QVariant ReadingForm::fromNumbers(const QStringList& inputs, const QString& question, const QVariant& base)
{
    const auto values = numbers(inputs);
    if (!values)
        return {};
    const auto reading = Reading::fromNumbers(*values, question.trimmed());
    return reading ? QVariant::fromValue(linked(*reading, readingOf(base))) : QVariant();
}

QVariant ReadingForm::fromDeck(const QList<int>& cards, const QString& question, const QVariant& base)
{
    const auto reading = Reading::fromDeck(QList<qint64>(cards.begin(), cards.end()), question.trimmed());
    return reading ? QVariant::fromValue(linked(*reading, readingOf(base))) : QVariant();
}

QVariant ReadingForm::fromOwnCards(const QList<int>& cards, const QString& question, const QVariant& base)
{
    // Stored as a deck reading ("Mischen & Ziehen") with its source beside it: the journal file knows only the two
    // modes, and older versions of the app reject a reading of any other, which would cost the user the whole
    // journal. The deck rule is also the one that fits: quintessence and root from the card numbers as laid.
    return fromSpread(Spread::Kind::Three, cards, question, base, 0, true);
}

QVariant ReadingForm::fromSpread(Spread::Kind kind, const QList<int>& cards, const QString& question,
    const QVariant& base, int significator, bool own)
{
    // A significator that LenormandCard rejects goes on as none.
    const auto significatorCard
        = LenormandCard::isValidNumber(significator) ? std::optional<qint64>(significator) : std::nullopt;
    const auto reading = Reading::fromSpread(
        kind, QList<qint64>(cards.begin(), cards.end()), question.trimmed(), significatorCard, own);
    return reading ? QVariant::fromValue(linked(*reading, readingOf(base))) : QVariant();
}

QVariantList ReadingForm::spreadChoices()
{
    QVariantList choices;
    for (const auto kind : Spread::choices())
        choices.append(
            QVariantMap { { u"kind"_s, QVariant::fromValue(int(kind)) }, { u"label"_s, Spread::label(kind) } });
    return choices;
}

QList<int> ReadingForm::laidCards(const QString& text, int count)
{
    const auto laid = Spread::parseLaidCards(text, count);
    // An incomplete list gives an empty list, so QML tests for emptiness.
    return laid.isWhole() ? QList<int>(laid.cards.begin(), laid.cards.end()) : QList<int>();
}

QString ReadingForm::laidCardsMessage(const QString& text, int count)
{
    // Blank-only text counts as empty and is never parsed, so it gets no message.
    return text.trimmed().isEmpty() ? QString() : Spread::parseLaidCards(text, count).message;
}

QVariantList ReadingForm::significatorChoices()
{
    // Gives 29, 28, then 1...27 and 30...36: 36 entries, each card once.
    QList<int> order { 29, 28 };
    for (int card = 1; card <= 36; ++card)
        if (!order.contains(card))
            order.append(card);
    QVariantList choices;
    for (const auto card : order)
        choices.append(QVariantMap { { u"card"_s, card }, { u"name"_s, LenormandCard::byNumber(card).name } });
    return choices;
}

int ReadingForm::storedSignificator()
{
    const auto card = Settings::store()
                          .value(QLatin1StringView(SettingsKey::significator), SettingsKey::significatorDefault)
                          .toLongLong();
    // Text that toLongLong cannot read becomes 0, and any value LenormandCard rejects falls back
    // to the default.
    return LenormandCard::isValidNumber(card) ? int(card) : SettingsKey::significatorDefault;
}

void ReadingForm::rememberSignificator(int card)
{
    // An invalid card leaves the stored choice as it was.
    if (LenormandCard::isValidNumber(card))
        Settings::store().setValue(QLatin1StringView(SettingsKey::significator), card);
}

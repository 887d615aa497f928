#pragma once

#include "cards/reading.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The rules of the new-reading form, kept out of QML so they can be tested without a window: the numbers it takes, and
// the reading it makes of them, of a deck or of the reader's own cards.
class ReadingForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int longestQuestion READ longestQuestion CONSTANT)

public:
    using QObject::QObject;

    static constexpr qint64 largestNumber = 999'999'999;

    // A field's text as a signed 64-bit integer: blanks and tabs (not line breaks) trimmed at both ends, an optional
    // sign, ASCII digits and nothing else.
    [[nodiscard]] static std::optional<qint64> parseNumber(const QString& text);
    // The six numbers of the fields, or nothing unless all six parse and lie in 1...largestNumber.
    [[nodiscard]] static std::optional<QList<qint64>> numbers(const QStringList& inputs);
    // Links a new reading to the family of `base`: follow-ups always hang on a reading without parent.
    [[nodiscard]] static Reading linked(Reading reading, const std::optional<Reading>& base);
    [[nodiscard]] static std::optional<Reading> readingOf(const QVariant& value);

    Q_INVOKABLE [[nodiscard]] static bool allValid(const QStringList& inputs) { return numbers(inputs).has_value(); }
    // The complaint waits until every field holds some text, so a form being filled in stays quiet.
    Q_INVOKABLE [[nodiscard]] static bool showsMessage(const QStringList& inputs);
    // A field to point at: it holds some text, but no number the form takes. An empty field is only unfinished.
    Q_INVOKABLE [[nodiscard]] static bool isWrongField(const QString& text);
    // Six numbers from 1 to 999 as the fields' texts.
    Q_INVOKABLE [[nodiscard]] static QStringList randomImpulses();
    // The labels of the reading modes, in mode order.
    Q_INVOKABLE [[nodiscard]] static QStringList modeLabels();
    // The form's choices: the two stored modes, then the cards of the reader's own deck.
    Q_INVOKABLE [[nodiscard]] static QStringList formChoices();

    // The finished reading as a `reading` value, linked to `base` (a reading or null); undefined for invalid input.
    Q_INVOKABLE [[nodiscard]] static QVariant fromNumbers(
        const QStringList& inputs, const QString& question, const QVariant& base);
    Q_INVOKABLE [[nodiscard]] static QVariant fromDeck(
        const QList<int>& cards, const QString& question, const QVariant& base);
    // Three cards picked from the reader's own deck, in position order.
    Q_INVOKABLE [[nodiscard]] static QVariant fromOwnCards(
        const QList<int>& cards, const QString& question, const QVariant& base);
    // A reading of any spread from its cards in laid order, drawn here or (`own`) laid from the reader's own deck;
    // `significator` counts for a tableau only. Undefined unless the cards fill the spread.
    Q_INVOKABLE [[nodiscard]] static QVariant fromSpread(Spread::Kind kind, const QList<int>& cards,
        const QString& question, const QVariant& base, int significator, bool own);

    // The spreads of the picker in its order, each as { kind, label }.
    Q_INVOKABLE [[nodiscard]] static QVariantList spreadChoices();
    Q_INVOKABLE [[nodiscard]] static int cardCount(Spread::Kind kind) { return Spread::cardCount(kind); }
    Q_INVOKABLE [[nodiscard]] static bool isTableau(Spread::Kind kind) { return Spread::isTableau(kind); }
    // The typed list of laid cards: the card numbers once the list is whole, else none; and what is wrong with it.
    // An empty text is only unfinished and has no message.
    Q_INVOKABLE [[nodiscard]] static QList<int> laidCards(const QString& text, int count);
    Q_INVOKABLE [[nodiscard]] static QString laidCardsMessage(const QString& text, int count);
    // The cards a tableau's significator can be, as { card, name }: the Woman and the Man first, then the others in
    // number order.
    Q_INVOKABLE [[nodiscard]] static QVariantList significatorChoices();
    // The significator last chosen for a tableau, and remembering a new choice.
    Q_INVOKABLE [[nodiscard]] static int storedSignificator();
    Q_INVOKABLE static void rememberSignificator(int card);

    [[nodiscard]] static int longestQuestion() { return int(Reading::longestQuestion); }
};

#pragma once

#include "cards/reading.h"

#include <QEasingCurve>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// Where one card of the deck lies in the card area: its top-left corner and its turn about its own centre.
struct CardPlacement {
    Q_GADGET
    QML_VALUE_TYPE(cardPlacement)
    Q_PROPERTY(qreal x MEMBER x)
    Q_PROPERTY(qreal y MEMBER y)
    Q_PROPERTY(qreal rotation MEMBER rotation)

public:
    qreal x = 0;
    qreal y = 0;
    // Degrees, clockwise positive.
    qreal rotation = 0;

    friend bool operator==(const CardPlacement&, const CardPlacement&) = default;
};

// The rules of the new-reading form and its deck, kept out of QML so they can be tested without a window.
class NewReading : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The step response of a critically damped spring, for an animation of springDuration(period).
    Q_PROPERTY(QEasingCurve springEasing READ springEasing CONSTANT)
    // The user asked the desktop for less motion: the cards then jump to their places.
    Q_PROPERTY(bool reduceMotion READ reduceMotion CONSTANT)

public:
    using QObject::QObject;

    static constexpr qint64 largestNumber = 999'999'999;
    static constexpr qreal cardWidth = 84;
    static constexpr qreal drawnLift = 38;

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
    Q_INVOKABLE [[nodiscard]] static QList<int> shuffled(QList<int> deck);
    // The place of the card at `index` of a deck of `count` cards in an area `width` wide.
    Q_INVOKABLE [[nodiscard]] static CardPlacement fanPosition(
        int index, int count, qreal width, bool gathered, bool drawn);
    // Puts the items (siblings) one after another in their parent's child order, which is the order Tab visits them
    // in; QML cannot reorder children itself.
    Q_INVOKABLE static void stackInOrder(const QVariantList& items);
    // The labels of the reading modes, in mode order.
    Q_INVOKABLE [[nodiscard]] static QStringList modeLabels();

    // The finished reading as a `reading` value, linked to `base` (a reading or null); undefined for invalid input.
    Q_INVOKABLE [[nodiscard]] static QVariant fromNumbers(
        const QStringList& inputs, const QString& question, const QVariant& base);
    Q_INVOKABLE [[nodiscard]] static QVariant fromDeck(
        const QList<int>& cards, const QString& question, const QVariant& base);

    // Milliseconds until a critically damped spring of this undamped period (seconds) is within 0.1 % of its target.
    Q_INVOKABLE [[nodiscard]] static int springDuration(qreal period);
    [[nodiscard]] static QEasingCurve springEasing();
    [[nodiscard]] static bool reduceMotion();
    [[nodiscard]] static qreal criticallyDamped(qreal progress);
};

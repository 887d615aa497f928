#pragma once

#include "cards/reading.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <limits>
#include <optional>

class QTextDocument;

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
    Q_PROPERTY(int longestQuestion READ longestQuestion CONSTANT)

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

    // Milliseconds until a critically damped spring of this undamped period (seconds) is within 0.1 % of its target.
    Q_INVOKABLE [[nodiscard]] static int springDuration(qreal period);
    [[nodiscard]] static QEasingCurve springEasing();
    [[nodiscard]] static bool reduceMotion();
    [[nodiscard]] static qreal criticallyDamped(qreal progress);
    [[nodiscard]] static int longestQuestion() { return int(Reading::longestQuestion); }
};

// Holds a text area to a number of characters. A text area lays out everything it is given before any change signal
// reaches QML, and a megabyte laid out with word wrap takes minutes: a cut in onTextChanged comes too late. So what
// brings much text at once (a paste, the X11 selection, an input method) is cut on its way in, and whatever else goes
// beyond the limit (typing in a full field) is taken back at the cursor, where it went in. (Qt Quick's text areas
// take no drops.)
class TextLimit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A TextEdit or TextArea.
    Q_PROPERTY(QObject* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(int maximumLength READ maximumLength WRITE setMaximumLength NOTIFY maximumLengthChanged)
    // Something was cut; false again once the user edits the text below the limit, or after reset().
    Q_PROPERTY(bool shortened READ shortened NOTIFY shortenedChanged)

public:
    using QObject::QObject;

    [[nodiscard]] QObject* target() const { return m_target; }
    void setTarget(QObject* target);
    [[nodiscard]] int maximumLength() const { return m_maximumLength; }
    void setMaximumLength(int length);
    [[nodiscard]] bool shortened() const { return m_shortened; }
    Q_INVOKABLE void reset() { setShortened(false); }

Q_SIGNALS:
    void targetChanged();
    void maximumLengthChanged();
    void shortenedChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void enforce();

private:
    // Puts what fits of `text` in place of the selection, or at `position` (as a middle click does, which leaves the
    // selection alone). False when all of it fits: the text area then takes it in itself.
    bool takeIn(const QString& text, std::optional<int> position);
    [[nodiscard]] bool editable() const;
    void replace(int from, int to, const QString& text);
    // Undoes or redoes (`method` of the text area) until the text fits again.
    void step(const char* method);
    [[nodiscard]] QTextDocument* document() const;
    [[nodiscard]] int length() const;
    [[nodiscard]] int positionAt(const QPointF& point) const;
    void setShortened(bool shortened);

    QPointer<QObject> m_target;
    QMetaObject::Connection m_textChanged;
    int m_maximumLength = std::numeric_limits<int>::max();
    int m_lastLength = 0;
    bool m_shortened = false;
    bool m_stepping = false;
};

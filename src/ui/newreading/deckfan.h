#pragma once

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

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

// The deck of the new-reading form: its shuffle, the fan its cards lie in, and their order for the keyboard.
class DeckFan : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr qreal cardWidth = 84;
    static constexpr qreal drawnLift = 38;

    Q_INVOKABLE [[nodiscard]] static QList<int> shuffled(QList<int> deck);
    // The place of the card at `index` of a deck of `count` cards in an area `width` wide.
    Q_INVOKABLE [[nodiscard]] static CardPlacement fanPosition(
        int index, int count, qreal width, bool gathered, bool drawn);
    // Puts the items (siblings) one after another in their parent's child order, which is the order Tab visits them
    // in; QML cannot reorder children itself.
    Q_INVOKABLE static void stackInOrder(const QVariantList& items);
};

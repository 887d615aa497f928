#pragma once

#include "cards/cardknowledge.h"
#include "cards/reading.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The card lexicon for the screens: what the program knows of each card beyond the catalogue, in the application's
// language, and the cards of a reading in their places, as the reading's meanings list them.
class Lexicon : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // An empty entry for a number outside 1...36.
    Q_INVOKABLE static CardKnowledge knowledge(int number) { return CardKnowledge::byNumber(number); }
    // The cards of `reading` (a `reading` value) in reading order, each as { place, card }: the laid cards with what
    // their place stands for (past, present and future; a line's or square's position; a tableau card's house), then
    // the quintessence and the deeper root where the reading shows them. Empty for anything else.
    Q_INVOKABLE static QVariantList places(const QVariant& reading);
};

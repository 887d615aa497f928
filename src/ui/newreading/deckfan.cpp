/*
 * Deck helpers for QML: a shuffle with the system random generator, a card's place on the fan or
 * in the gathered pile, and the child order of sibling items for Tab.
 */
#include "deckfan.h"

#include <QQuickItem>
#include <QRandomGenerator>
#include <algorithm>

QList<int> DeckFan::shuffled(QList<int> deck)
{
    std::shuffle(deck.begin(), deck.end(), *QRandomGenerator::system());
    return deck;
}

CardPlacement DeckFan::fanPosition(int index, int count, qreal width, bool gathered, bool drawn)
{
    if (gathered)
        return { width * 0.5 - cardWidth / 2, 40, 0 };
    // A deck of one card still divides by 1, so that card lies at x 0 with spread −1.
    const qreal last = std::max(count - 1, 1);
    const qreal spread = index / last * 2 - 1;
    return { index * (width - cardWidth) / last, 26 * spread * spread + 40 - (drawn ? drawnLift : 0), 12 * spread };
}

void DeckFan::stackInOrder(const QVariantList& items)
{
    QQuickItem* previous = nullptr;
    for (const auto& value : items) {
        auto* item = qobject_cast<QQuickItem*>(value.value<QObject*>());
        if (!item)
            continue;
        // An item under another parent is not moved, but it anchors the next item.
        if (previous && item->parentItem() == previous->parentItem())
            item->stackAfter(previous);
        previous = item;
    }
}

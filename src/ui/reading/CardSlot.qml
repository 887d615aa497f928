pragma ComponentBehavior: Bound
import QtQuick
import Velamora

// One card of the reading screen with its context menu, which opens once the card lies face up.
FlipCard {
    id: root

    required property int number

    // The sidebar is to list the readings holding this card.
    signal cardFilterRequested(int card)

    card: Cards.card(number)
    hasMenu: true
    onMenuRequested: menu.openMenu(width / 2, height / 2)

    CardMenu {
        id: menu
        anchors.fill: parent
        enabled: root.faceUp
        cardNumber: root.number
        onFilterRequested: card => root.cardFilterRequested(card)
    }
}

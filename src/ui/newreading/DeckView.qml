pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// The virtual deck: 36 face-down cards, shuffled on screen and fanned out, from which the user draws as many cards
// as the spread holds, one by one; for a tableau "Austeilen" deals all 36 in the shuffled order.
ColumnLayout {
    id: root

    // The drawn card numbers in draw order, 0.7 seconds after the last card.
    signal draw(var cards)

    // How many cards the spread takes, and whether they are dealt all at once rather than drawn.
    property int count: 3
    property bool dealsAll: false
    property bool dealing: false

    // Card numbers, position 0 first; a later position lies on top.
    property var deck: DeckFan.shuffled(Array.from({ length: 36 }, (_, i) => i + 1))
    // Card numbers in draw order.
    property var drawn: []
    // True while the cards lie stacked in the middle.
    property bool gathered: true
    readonly property bool complete: drawn.length >= count
    // How far a card under the pointer rises: a hint, well short of a drawn card's lift.
    readonly property real hoverLift: 6

    // Critically damped springs with undamped periods of 0.6 and 0.35 seconds.
    readonly property int gatherDuration: Motion.reduceMotion ? 0 : Motion.springDuration(0.6)
    readonly property int liftDuration: Motion.reduceMotion ? 0 : Motion.springDuration(0.35)

    spacing: 18

    function shuffle() {
        drawn = []
        dealing = false
        gathered = true
        placeCards(gatherDuration, true)
        shuffleWait.restart()
    }

    // `hadKeyboard`: the card's button held the keyboard focus when it was drawn.
    function drawCard(card, hadKeyboard) {
        if (gathered || complete || dealsAll || drawn.indexOf(card) >= 0)
            return
        drawn = drawn.concat([card])
        placeCards(liftDuration, false)
        if (complete)
            delivery.start()
        else if (hadKeyboard)
            passKeyboardOn(deck.indexOf(card))
    }

    // A card drawn with the keyboard can no longer hold it: its right neighbour in the fan takes it, or else the
    // nearest card to its left, so the user goes on drawing where they were.
    function passKeyboardOn(position) {
        const order = deck.slice(position + 1).concat(deck.slice(0, position).reverse())
        for (const number of order) {
            const next = cards.itemAt(number - 1)
            if (next && next.button.enabled) {
                next.button.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }

    // Tab follows the fan from left to right: the cards' child order is made the deck's order. Creation order is
    // the card numbers', which the eye cannot see.
    function orderFocusChain() {
        const ordered = []
        for (const number of deck) {
            const card = cards.itemAt(number - 1)
            if (card)
                ordered.push(card)
        }
        DeckFan.stackInOrder(ordered)
    }

    onDeckChanged: orderFocusChain()

    // Every card springs to its place for the current state; cards already heading there keep their motion.
    function placeCards(duration, staggered) {
        for (let i = 0; i < cards.count; ++i) {
            const card = cards.itemAt(i)
            if (card)
                card.place(duration, staggered)
        }
    }

    // Every card in the fan's order, one after another; under reduced motion all at once.
    function deal() {
        if (gathered || dealing || complete)
            return
        dealing = true
        if (Motion.reduceMotion) {
            drawn = deck.slice()
            placeCards(0, false)
            delivery.start()
        } else {
            dealStep.start()
        }
    }

    Timer {
        id: dealStep
        interval: 45
        repeat: true
        onTriggered: {
            root.drawn = root.drawn.concat([root.deck[root.drawn.length]])
            root.placeCards(root.liftDuration, false)
            if (root.complete) {
                stop()
                delivery.start()
            }
        }
    }

    Component.onCompleted: {
        orderFocusChain()
        shuffle()
    }

    Timer {
        id: shuffleWait
        interval: 700
        onTriggered: {
            root.deck = DeckFan.shuffled(root.deck)
            root.gathered = false
            // The cards leave the stack one after another only when none is lifted out of the fan.
            root.placeCards(root.gatherDuration, root.drawn.length === 0)
        }
    }

    // Belongs to the deck: once the deck is gone (the user left deck mode), its cards are no longer wanted.
    Timer {
        id: delivery
        interval: 700
        onTriggered: root.draw(root.drawn)
    }

    QQC2.Label {
        textFormat: Text.PlainText
        objectName: "deckHeading"
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: root.width
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        text: root.complete ? qsTr("Deine Karten sind gezogen")
                            : root.dealsAll ? qsTr("Mische, dann teile alle 36 Karten aus (%1 von 36)").arg(root.drawn.length)
                            : root.count === 3 ? qsTr("Ziehe intuitiv drei Karten (%1 von 3)").arg(root.drawn.length)
                            : qsTr("Ziehe intuitiv %1 Karten (%2 von %1)").arg(root.count).arg(root.drawn.length)
        font: Theme.heading(17)
        color: Theme.gold
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Item {
        id: area
        objectName: "cardArea"
        Layout.fillWidth: true
        Layout.preferredHeight: 215
        onWidthChanged: root.placeCards(0, false)

        Repeater {
            id: cards
            model: 36
            // The card moves as a whole; its button sits above a catcher, so a click on a card that cannot be
            // drawn stops there instead of drawing the card beneath it.
            delegate: Item {
                id: card

                required property int index
                readonly property int number: index + 1
                readonly property int position: root.deck.indexOf(number)
                readonly property bool isDrawn: root.drawn.indexOf(number) >= 0
                readonly property alias button: button
                // Where the card is heading; null before its first placement.
                property var placement: null

                function place(duration, staggered) {
                    const p = DeckFan.fanPosition(position, 36, area.width, root.gathered, isDrawn)
                    if (placement && placement.x === p.x && placement.y === p.y && placement.rotation === p.rotation)
                        return
                    placement = p
                    motion.stop()
                    if (duration <= 0) {
                        x = p.x
                        y = p.y
                        rotation = p.rotation
                        return
                    }
                    pause.duration = staggered ? position * 12 : 0
                    moveX.duration = moveY.duration = turn.duration = duration
                    moveX.to = p.x
                    moveY.to = p.y
                    turn.to = p.rotation
                    motion.start()
                }

                objectName: "card" + number
                width: 84
                height: 126
                z: position
                Component.onCompleted: place(0, false)

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.AllButtons
                    // Also the pointer stops here: a card beneath one that cannot be drawn must not lift.
                    hoverEnabled: true
                }

                QQC2.AbstractButton {
                    id: button
                    anchors.fill: parent
                    enabled: !root.gathered && !root.complete && !root.dealsAll && !card.isDrawn
                    // The lift is the deck's answer to the pointer, also where the platform turns hover looks off.
                    hoverEnabled: true
                    text: qsTr("Verdeckte Karte %1").arg(card.position + 1)
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.onPressAction: if (button.enabled) button.clicked()
                    onClicked: root.drawCard(card.number, button.activeFocus)

                    // Only the picture lifts, not the button: a pointer at the card's lower edge keeps it lifted
                    // instead of dropping it again.
                    // Named parts of our own content: no style has one to replace, so deferring it gains nothing.
                    contentItem: Item { // qmllint disable deferred-property-id
                        id: face
                        objectName: "face"
                        readonly property bool lifted: button.enabled && (button.hovered || button.visualFocus)

                        transform: Translate {
                            y: face.lifted ? -root.hoverLift : 0
                            Behavior on y {
                                enabled: !Motion.reduceMotion
                                NumberAnimation {
                                    duration: 120
                                    easing.type: Easing.OutQuad
                                }
                            }
                        }

                        CardBack {
                            anchors.fill: parent
                            // Once three cards are drawn the rest of the fan fades: none of them can be drawn now.
                            opacity: root.complete && !card.isDrawn ? 0.55 : 1
                        }

                        FocusFrame {
                            shown: button.visualFocus
                            radius: 14
                        }
                    }

                    HoverHandler {
                        cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    }
                }

                SequentialAnimation {
                    id: motion
                    PauseAnimation {
                        id: pause
                    }
                    ParallelAnimation {
                        NumberAnimation {
                            id: moveX
                            target: card
                            property: "x"
                            easing: Motion.springEasing
                        }
                        NumberAnimation {
                            id: moveY
                            target: card
                            property: "y"
                            easing: Motion.springEasing
                        }
                        NumberAnimation {
                            id: turn
                            target: card
                            property: "rotation"
                            easing: Motion.springEasing
                        }
                    }
                }
            }
        }
    }

    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: 12

        SecondaryButton {
            objectName: "reshuffle"
            text: qsTr("Neu mischen")
            iconSource: "qrc:/qt/qml/Velamora/icons/shuffle.svg"
            enabled: !root.gathered && !root.complete && !root.dealing
            onClicked: root.shuffle()
        }

        GoldButton {
            objectName: "dealButton"
            visible: root.dealsAll
            text: qsTr("Austeilen")
            enabled: !root.gathered && !root.dealing
            onClicked: root.deal()
        }
    }
}

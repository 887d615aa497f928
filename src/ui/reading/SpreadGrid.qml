pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// A line, a square or a Grand Tableau as a grid that fits the width it is given, its cards turning face up in laid
// order, the card in focus and what relates to it lit by kind, with a legend. Escape returns the focus to the
// significator (or the centre), the arrow keys move through the grid as the cards lie and take the focus along;
// `laid` is false for three cards, which the reading screen lays itself. A focus change touches only the cards whose
// light changes (SpreadLayout.cards), so that it reaches the screen in the next frame.
ColumnLayout {
    id: root

    // A `reading` value.
    required property var reading
    // A reading just laid turns its cards; a stored one lies face up.
    property bool isNew: false

    signal cardFilterRequested(int card)

    readonly property alias layout: spread
    readonly property bool laid: spread.laid
    // How many cards, in laid order, lie face up.
    property int shown: isNew && !Motion.reduceMotion ? 0 : 36
    readonly property bool allShown: shown >= spread.places.length

    readonly property real gap: spread.tableau ? 6 : 12
    // Cards scale with the width; a line and a square stop at a comfortable size.
    readonly property real cardWidth: spread.columns > 0
                                      ? Math.min(spread.tableau ? 120 : 130,
                                                 (width - (spread.columns - 1) * gap) / spread.columns)
                                      : 0
    readonly property real cardHeight: Math.round(cardWidth * 1.45)

    spacing: 14

    // The colours of the relations, shared by the cards and the legend.
    function lightColour(light) {
        switch (light) {
        case SpreadLayout.Focus: return Theme.gold
        case SpreadLayout.Touching: return "#f2c14e"
        case SpreadLayout.KnightMove: return "#b48cff"
        case SpreadLayout.Diagonal: return "#5fc9c0"
        case SpreadLayout.Mirror: return "#ff8fb1"
        case SpreadLayout.Line: return "#7fb2ff"
        case SpreadLayout.HouseChain: return "#8fdc7a"
        }
        return "transparent"
    }

    function focusCard(position) {
        if (position <= root.shown)
            spread.focus = position
    }

    // An arrow key moves the keyboard to the card that lies that way, and makes it the focus once it lies face up.
    function step(from, direction) {
        const to = spread.neighbour(from, direction)
        if (to === from)
            return false
        const target = cards.itemAt(to - 1) as SpreadCard
        target.forceActiveFocus(Qt.TabFocusReason)
        root.focusCard(to)
        return true
    }

    SpreadLayout {
        id: spread
        reading: root.reading
    }

    Keys.onEscapePressed: event => {
        event.accepted = spread.focus !== spread.defaultFocus
        spread.focus = 0
    }

    Timer {
        objectName: "dealTimer"
        // A tableau turns quickly: 36 cards at the pace of three would keep the reader waiting half a minute.
        interval: spread.tableau ? 80 : 400
        repeat: true
        running: root.laid && !root.allShown
        onTriggered: ++root.shown
    }

    Item {
        id: table
        objectName: "spreadTable"
        Layout.fillWidth: true
        readonly property real gridWidth: spread.columns * root.cardWidth + (spread.columns - 1) * root.gap
        // The line of four below 8 × 4 keeps a little more distance: it lies outside the grid.
        implicitHeight: spread.rows * root.cardHeight + (spread.rows - 1) * root.gap
                        + (spread.kind === Spread.Tableau8x4Plus4 ? 2 * root.gap : 0)

        Repeater {
            id: cards
            model: spread.cards

            SpreadCard {
                required property int row
                required property int column
                required property bool inGrid
                required property int light
                objectName: "spreadCard" + position
                x: (table.width - table.gridWidth) / 2 + column * (root.cardWidth + root.gap)
                y: row * (root.cardHeight + root.gap) + (inGrid ? 0 : 2 * root.gap)
                width: root.cardWidth
                height: root.cardHeight
                faceUp: position <= root.shown
                turnDuration: Motion.reduceMotion ? 0 : spread.tableau ? 220 : 450
                lightColour: root.lightColour(light)
                lightLabel: spread.lightLabel(light)
                isFocus: light === SpreadLayout.Focus
                // A card outside every relation steps back, so that the lit ones stand out.
                dimmed: faceUp && light === SpreadLayout.None
                Keys.onLeftPressed: event => event.accepted = root.step(position, SpreadLayout.Left)
                Keys.onRightPressed: event => event.accepted = root.step(position, SpreadLayout.Right)
                Keys.onUpPressed: event => event.accepted = root.step(position, SpreadLayout.Up)
                Keys.onDownPressed: event => event.accepted = root.step(position, SpreadLayout.Down)
                // A card clicked before its turn turns at once, with those laid before it.
                onClicked: {
                    if (faceUp)
                        root.focusCard(position)
                    else
                        root.shown = Math.max(root.shown, position)
                }
                onCardFilterRequested: card => root.cardFilterRequested(card)
            }
        }
    }

    Flow {
        objectName: "legend"
        Layout.fillWidth: true
        spacing: 14
        visible: root.allShown

        Repeater {
            model: spread.legend

            Row {
                id: entry
                required property var modelData
                spacing: 6

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    radius: 3
                    color: "transparent"
                    border.width: 3
                    border.color: root.lightColour(entry.modelData.light)
                }
                QQC2.Label {
                    textFormat: Text.PlainText
                    text: entry.modelData.label
                    font: Theme.text(12)
                    color: Qt.rgba(1, 1, 1, 0.8)
                    Accessible.name: text
                }
            }
        }
    }

    // The quintessence and its root of a line or a square, face up once every card is.
    Row {
        objectName: "deeperRow"
        Layout.alignment: Qt.AlignHCenter
        visible: root.reading ? root.reading.showsQuintessence : false
        spacing: 20

        CardSlot {
            objectName: "essence"
            title: qsTr("Quintessenz")
            number: root.reading ? root.reading.essence : 0
            faceUp: root.allShown
            onTurnUp: root.shown = 36
            onCardFilterRequested: card => root.cardFilterRequested(card)
        }
        CardSlot {
            objectName: "root"
            visible: root.reading ? root.reading.root > 0 : false
            title: qsTr("Tiefere Wurzel")
            number: root.reading ? root.reading.root : 0
            faceUp: root.allShown
            onTurnUp: root.shown = 36
            onCardFilterRequested: card => root.cardFilterRequested(card)
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// A line, a square or a Grand Tableau as a grid that fits the width it is given, its cards turning face up in laid
// order, the card in focus and what relates to it lit by kind, with a legend. Escape returns the focus to the
// significator (or the centre); `laid` is false for three cards, which the reading screen lays itself.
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
            model: spread.places

            SpreadCard {
                required property var modelData
                objectName: "spreadCard" + position
                position: modelData.position
                number: modelData.card
                placeName: modelData.name
                x: (table.width - table.gridWidth) / 2 + modelData.column * (root.cardWidth + root.gap)
                y: modelData.row * (root.cardHeight + root.gap) + (modelData.inGrid ? 0 : 2 * root.gap)
                width: root.cardWidth
                height: root.cardHeight
                faceUp: position <= root.shown
                turnDuration: Motion.reduceMotion ? 0 : spread.tableau ? 220 : 450
                readonly property int light: spread.lights[position - 1] ?? SpreadLayout.None
                lightColour: root.lightColour(light)
                lightLabel: spread.lightLabel(light)
                isFocus: position === spread.focus
                // A card outside every relation steps back, so that the lit ones stand out.
                opacity: !faceUp || light !== SpreadLayout.None ? 1 : 0.62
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

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Velamora

// A reading as a picture to share: its title and date over the drawn cards, the quintessence and the deeper root
// when there is one (a larger spread in its grid), face up, drawn as the reading screen draws them, on the night
// sky's colours.
Rectangle {
    id: root

    // A `reading` value; set by whoever draws the card.
    property var reading: null

    readonly property bool hasRoot: reading !== null && reading.root > 0
    readonly property int cardCount: hasRoot ? 5 : 4

    SpreadLayout {
        id: spread
        reading: root.reading
    }

    width: (spread.laid ? 4 : cardCount) * 180 + ((spread.laid ? 4 : cardCount) - 1) * 20 + 2 * 40
    // A larger spread's height is worked out here rather than taken from the layout, which settles only in the next
    // frame's polish: the picture is grabbed at the height the card has once its reading is set.
    height: spread.laid ? 2 * 36 + title.implicitHeight + 3 * layout.spacing + shareDate.implicitHeight
                          + shareDate.Layout.topMargin + grid.implicitHeight
                          + (essence.visible ? layout.spacing + essence.implicitHeight : 0) + footer.implicitHeight
                        : layout.implicitHeight + 2 * 36
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.violet }
        GradientStop { position: 1; color: Theme.night }
    }

    ColumnLayout {
        id: layout
        x: 40
        y: 36
        width: root.width - 80
        spacing: 22

        Text {
            id: title
            textFormat: Text.PlainText
            objectName: "shareTitle"
            Layout.fillWidth: true
            // Wrapped at once, not from the next polish on: the card's height counts its lines.
            width: layout.width
            text: root.reading ? root.reading.displayTitle : ""
            font: Theme.heading(28)
            color: Theme.gold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }

        Text {
            id: shareDate
            textFormat: Text.PlainText
            objectName: "shareDate"
            Layout.fillWidth: true
            Layout.topMargin: -14
            text: root.reading ? root.reading.dateTime.toLocaleDateString(Qt.locale(), Locale.LongFormat) : ""
            font: Theme.text(15)
            color: Theme.muted
            horizontalAlignment: Text.AlignHCenter
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            visible: !spread.laid
            spacing: 20

            Repeater {
                model: root.reading && !spread.laid ? root.reading.cardNumbers.slice(0, 3) : []
                delegate: FlipCard {
                    required property int index
                    required property int modelData
                    title: Cards.positions()[index] ?? ""
                    card: Cards.card(modelData)
                    faceUp: true
                }
            }

            FlipCard {
                title: qsTr("Quintessenz")
                card: Cards.card(root.reading ? root.reading.essence : 0)
                faceUp: true
            }

            FlipCard {
                objectName: "shareRoot"
                visible: root.hasRoot && !spread.laid
                title: qsTr("Tiefere Wurzel")
                card: Cards.card(root.hasRoot ? root.reading.root : 0)
                faceUp: true
            }
        }

        // A larger spread in its grid, as the reading screen lays it, with the quintessence of a line or a square
        // below it.
        Item {
            id: grid
            objectName: "shareGrid"
            visible: spread.laid
            Layout.fillWidth: true
            width: layout.width
            readonly property real gap: 8
            readonly property real cardWidth: spread.columns > 0
                                              ? Math.min(120, (width - (spread.columns - 1) * gap) / spread.columns) : 0
            readonly property real cardHeight: Math.round(cardWidth * 1.45)
            readonly property real gridWidth: spread.columns * cardWidth + (spread.columns - 1) * gap
            implicitHeight: spread.rows * (cardHeight + gap)

            Repeater {
                model: spread.laid ? spread.places : []
                SpreadCard {
                    required property var modelData
                    position: modelData.position
                    number: modelData.card
                    placeName: modelData.name
                    x: (grid.width - grid.gridWidth) / 2 + modelData.column * (grid.cardWidth + grid.gap)
                    y: modelData.row * (grid.cardHeight + grid.gap)
                    width: grid.cardWidth
                    height: grid.cardHeight
                    faceUp: true
                    lightColour: "transparent"
                    isFocus: false
                }
            }
        }

        FlipCard {
            id: essence
            Layout.alignment: Qt.AlignHCenter
            visible: spread.laid && root.reading !== null && root.reading.showsQuintessence
            title: qsTr("Quintessenz")
            card: Cards.card(root.reading ? root.reading.essence : 0)
            faceUp: true
        }

        Text {
            id: footer
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: "Velamora"
            font: Theme.heading(14)
            color: Theme.muted
        }
    }
}

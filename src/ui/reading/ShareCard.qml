pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Velamora

// A reading as a picture to share: its title and date over the three drawn cards, the quintessence and the deeper
// root when there is one, face up, drawn as the reading screen draws them, on the night sky's colours.
Rectangle {
    id: root

    // A `reading` value; set by whoever draws the card.
    property var reading: null

    readonly property bool hasRoot: reading !== null && reading.root > 0
    readonly property int cardCount: hasRoot ? 5 : 4

    width: cardCount * 180 + (cardCount - 1) * 20 + 2 * 40
    height: layout.implicitHeight + 2 * 36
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
            textFormat: Text.PlainText
            objectName: "shareTitle"
            Layout.fillWidth: true
            text: root.reading ? root.reading.displayTitle : ""
            font: Theme.heading(28)
            color: Theme.gold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }

        Text {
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
            spacing: 20

            Repeater {
                model: root.reading ? root.reading.cardNumbers.slice(0, 3) : []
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
                visible: root.hasRoot
                title: qsTr("Tiefere Wurzel")
                card: Cards.card(root.hasRoot ? root.reading.root : 0)
                faceUp: true
            }
        }

        Text {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: "Velamora"
            font: Theme.heading(14)
            color: Theme.muted
        }
    }
}

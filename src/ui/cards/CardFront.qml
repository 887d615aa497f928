import QtQuick
import QtQuick.Layouts
import Velamora

// A face-up card: its number, its symbol and its name on paper. It fills the size its user gives it.
Rectangle {
    id: root

    // A lenormandCard.
    required property var card

    implicitWidth: 150
    implicitHeight: 225
    radius: 12
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.paperTop }
        GradientStop { position: 1; color: Theme.paperBottom }
    }
    border.color: Theme.gold
    border.width: 2

    Accessible.role: Accessible.Graphic
    Accessible.name: root.card ? root.card.name : ""

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 8

        Text {
            textFormat: Text.PlainText
            objectName: "number"
            Layout.fillWidth: true
            text: root.card ? String(root.card.number) : ""
            font: Theme.heading(14)
            color: Theme.ink
            horizontalAlignment: Text.AlignLeft
        }

        Item { Layout.fillHeight: true }

        Text {
            textFormat: Text.PlainText
            objectName: "symbol"
            Layout.alignment: Qt.AlignHCenter
            text: root.card ? root.card.symbol : ""
            font.family: Theme.emojiFamily
            font.pixelSize: 60
            color: Theme.ink
        }

        Item { Layout.fillHeight: true }

        // One line: a long name first shrinks, down to 70 % of its size, before it is cut off.
        Text {
            textFormat: Text.PlainText
            objectName: "name"
            Layout.fillWidth: true
            text: root.card ? root.card.name : ""
            font: Theme.heading(16)
            color: Theme.ink
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.ceil(font.pixelSize * 0.7)
            elide: Text.ElideRight
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import Velamora

// One card of a larger spread: small, turning face up when its turn comes, lit in the colour of its relation to the
// card in focus. A click or Space on a face-up card makes it the focus. Lighter than the three-card screen's card,
// as a tableau lays 36 of them.
QQC2.AbstractButton {
    id: root

    required property int position
    required property int number
    required property string placeName
    required property bool faceUp
    // The colour of its relation to the focus; transparent when it has none.
    required property color lightColour
    required property bool isFocus
    // What its light means, for screen readers; empty when unlit.
    property string lightLabel: ""
    // Outside every relation of the focus: a shade lies over it.
    property bool dimmed: false
    property int turnDuration: 400

    signal cardFilterRequested(int card)

    // 0 face down, 180 face up; follows faceUp by animation, so a card made face up shows its front at once.
    property real angle: faceUp ? 180 : 0
    Behavior on angle {
        enabled: root.turnDuration > 0
        NumberAnimation {
            duration: root.turnDuration
            easing.type: Easing.InOutQuad
        }
    }

    focusPolicy: Qt.StrongFocus
    padding: 0
    Accessible.role: Accessible.Button
    Accessible.name: faceUp ? placeName : qsTr("Verdeckte Karte %1").arg(position)
    Accessible.description: faceUp ? lightLabel : ""
    Accessible.onPressAction: clicked()
    Keys.onMenuPressed: if (root.faceUp) menu.openMenu(width / 2, height / 2)

    // The light and the shade change colour only, never the items or their opacity: the scene keeps its shape, and
    // a focus change redraws the cards whose light changed and nothing else.
    background: Rectangle {
        anchors.fill: parent
        anchors.margins: root.isFocus ? -5 : -3
        radius: 10
        color: "transparent"
        border.width: root.isFocus ? 4 : 3
        border.color: root.faceUp ? root.lightColour : Qt.rgba(0, 0, 0, 0)

        FocusFrame {
            shown: root.visualFocus
            radius: 12
        }
    }

    contentItem: Item {
        // The back while the card has not turned past its edge; a stored reading never makes it.
        Repeater {
            model: root.angle < 90 ? 1 : 0
            CardBack {
                width: root.width
                height: root.height
                radius: 8
                transform: Rotation {
                    origin.x: root.width / 2
                    axis: Qt.vector3d(0, 1, 0)
                    angle: root.angle
                }
            }
        }

        Rectangle {
            objectName: "front"
            anchors.fill: parent
            visible: root.angle >= 90
            radius: 8
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.paperTop }
                GradientStop { position: 1; color: Theme.paperBottom }
            }
            border.color: Theme.gold
            border.width: 1
            transform: Rotation {
                origin.x: root.width / 2
                axis: Qt.vector3d(0, 1, 0)
                angle: root.angle - 180
            }

            readonly property var card: Cards.card(root.number)

            Text {
                textFormat: Text.PlainText
                x: 5
                y: 3
                text: String(root.number)
                font: Theme.heading(Math.max(9, Math.round(root.width * 0.13)))
                color: Theme.ink
            }
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -root.height * 0.04
                text: parent.card.symbol
                font.family: Theme.emojiFamily
                font.pixelSize: Math.round(root.width * 0.36)
                color: Theme.ink
            }
            Text {
                textFormat: Text.PlainText
                objectName: "name"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 4
                text: parent.card.name
                font: Theme.heading(Math.max(9, Math.round(root.width * 0.14)))
                color: Theme.ink
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }

    Rectangle {
        objectName: "shade"
        // Above the content item, which the control makes after its own children.
        z: 1
        anchors.fill: parent
        radius: 8
        color: root.dimmed ? Qt.rgba(0.04, 0.03, 0.1, 0.42) : "transparent"
    }

    CardMenu {
        id: menu
        anchors.fill: parent
        enabled: root.faceUp
        cardNumber: root.number
        onFilterRequested: card => root.cardFilterRequested(card)
    }
}

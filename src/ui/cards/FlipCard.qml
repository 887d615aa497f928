import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// A card of a reading under its title, turning over in 3D when it is turned up, and its meaning below once it is.
// The caller owns the face-up flag: a click on the face-down card asks for it with turnUp(), and the flag that comes
// back through faceUp turns the card. Nothing here turns a card face down, but a caller may.
Item {
    id: root

    required property string title
    // A lenormandCard.
    required property var card
    required property bool faceUp
    // Whether a face-up card has a context menu: it then stays in the focus chain, and the menu key, Shift+F10,
    // Return or Space ask for the menu with menuRequested().
    property bool hasMenu: false

    signal turnUp()
    signal menuRequested()

    // The turn in degrees: 0 face down, 180 face up. It follows faceUp by animation rather than by binding, so that
    // a change turns the card from wherever it is, and a card made face up shows its front at once.
    property real angle: 0

    // A face's opacity at an angle: the back shows below 90 degrees, the front from 90 degrees on.
    function faceOpacity(angle, front) {
        return (angle >= 90) === front ? 1 : 0
    }

    implicitWidth: 180
    implicitHeight: column.implicitHeight

    QtObject {
        id: internal
        property bool completed: false
    }

    Component.onCompleted: {
        angle = faceUp ? 180 : 0
        internal.completed = true
    }
    onFaceUpChanged: {
        if (!internal.completed)
            return
        // Set here: a binding of the target could still hold the old flag while this handler runs.
        turn.to = faceUp ? 180 : 0
        turn.restart()
    }

    NumberAnimation {
        id: turn
        target: root
        property: "angle"
        duration: 800
        // ease-in-out
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
    }

    // One side of the card, turned about its vertical axis by its own rotation: a single item turned past 90
    // degrees would show its content mirrored. The glow turns with the side, so it always follows the card's outline.
    component Face: Item {
        id: face

        required property real angle
        required property bool front
        required property real glow
        default property alias content: holder.data

        width: 150
        height: 225
        transform: Rotation {
            origin.x: face.width / 2
            origin.y: face.height / 2
            axis: Qt.vector3d(0, 1, 0)
            angle: face.front ? face.angle - 180 : face.angle
        }

        // Gold light around the card, blurred by 14 points.
        BorderImage {
            anchors.fill: parent
            anchors.margins: -28
            source: "qrc:/qt/qml/Velamora/icons/card-glow.png"
            border { left: 68; top: 68; right: 68; bottom: 68 }
            opacity: face.glow
        }

        Item {
            id: holder
            anchors.fill: parent
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 12

        QQC2.Label {
            textFormat: Text.PlainText
            objectName: "title"
            Layout.fillWidth: true
            text: root.title
            font: Theme.heading(13)
            color: Theme.gold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.name: text
        }

        // The card itself: a button without chrome while it lies face down.
        QQC2.AbstractButton {
            id: cardButton
            objectName: "card"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 150
            implicitHeight: 225
            padding: 0
            enabled: !root.faceUp || root.hasMenu
            focusPolicy: Qt.StrongFocus

            // 25 % face up, 10 % face down, changing with the turn.
            property real glow: root.faceUp ? 0.25 : 0.1
            Behavior on glow {
                NumberAnimation { duration: 800; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
            }

            Accessible.role: Accessible.Button
            Accessible.name: root.faceUp
                             ? qsTr("%1: %2").arg(root.title).arg(root.card ? root.card.name : "")
                             : qsTr("%1: verdeckte Karte aufdecken").arg(root.title)
            Accessible.onPressAction: activate()
            Keys.onReturnPressed: activate()
            Keys.onEnterPressed: activate()
            Keys.onSpacePressed: event => {
                event.accepted = root.faceUp
                if (root.faceUp)
                    root.menuRequested()
            }
            Keys.onMenuPressed: if (root.faceUp) root.menuRequested()
            Keys.onPressed: event => {
                if (root.faceUp && event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                    event.accepted = true
                    root.menuRequested()
                }
            }
            // A face-up card stays where it is under a click; only the keyboard and screen readers open its menu so.
            onClicked: if (!root.faceUp) root.turnUp()

            function activate() {
                if (!enabled)
                    return
                if (root.faceUp)
                    root.menuRequested()
                else
                    clicked()
            }

            HoverHandler {
                enabled: !root.faceUp
                cursorShape: Qt.PointingHandCursor
            }

            background: Rectangle {
                // Only the keyboard focus is drawn; the card needs no other chrome.
                visible: cardButton.visualFocus
                anchors.fill: parent
                anchors.margins: -5
                radius: 16
                color: "transparent"
                border.color: Theme.gold
                border.width: 2
            }

            contentItem: Item {
                // The button's name stands for both sides.
                Face {
                    objectName: "back"
                    angle: root.angle
                    front: false
                    glow: cardButton.glow
                    opacity: root.faceOpacity(root.angle, false)
                    CardBack {
                        anchors.fill: parent
                    }
                }
                Face {
                    objectName: "front"
                    angle: root.angle
                    front: true
                    glow: cardButton.glow
                    opacity: root.faceOpacity(root.angle, true)
                    CardFront {
                        anchors.fill: parent
                        card: root.card
                        Accessible.ignored: true
                    }
                }
            }
        }

        // The meaning appears after the turn and is silent for screen readers while the card lies face down.
        ColumnLayout {
            objectName: "meaning"
            Layout.fillWidth: true
            spacing: 6
            opacity: root.faceUp ? 1 : 0
            Behavior on opacity {
                SequentialAnimation {
                    PauseAnimation { duration: root.faceUp ? 500 : 0 }
                    // ease-in
                    NumberAnimation { duration: 350; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.42, 0, 1, 1, 1, 1] }
                }
            }

            QQC2.Label {
                textFormat: Text.PlainText
                objectName: "keywords"
                Layout.fillWidth: true
                text: root.card ? root.card.keywords.join(" · ") : ""
                font: Theme.text(11)
                color: Qt.rgba(1, 1, 1, 0.65)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                Accessible.name: text
                Accessible.ignored: !root.faceUp
            }
            QQC2.Label {
                textFormat: Text.PlainText
                objectName: "shortMeaning"
                Layout.fillWidth: true
                text: root.card ? root.card.shortMeaning : ""
                font: Theme.text(13)
                color: Qt.rgba(1, 1, 1, 0.9)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                Accessible.name: text
                Accessible.ignored: !root.faceUp
            }
        }
    }
}

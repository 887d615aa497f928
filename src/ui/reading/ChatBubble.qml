pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import Velamora

// One message of the conversation: the user's on the right in gold, as typed; the model's on the left, formatted from
// its Markdown, with "Kopieren" in its context menu.
Item {
    id: root

    required property bool fromUser
    required property string text
    // A model's answer that is still being written: shown piece by piece from the interpreter.
    property bool streaming: false
    property Interpreter interpreter: null

    implicitHeight: bubble.height

    // The message as the model wrote it; an answer still coming in, as far as it has come.
    function copy() {
        Clipboard.copy(root.streaming && root.interpreter ? root.interpreter.text : root.text)
    }

    Rectangle {
        id: bubble
        x: root.fromUser ? root.width - width : 0
        // A streaming answer takes the full width: fitting it to its longest line would lay out the whole answer
        // again with every piece.
        width: root.streaming ? root.width - 60 : Math.min(root.width - 60, message.naturalWidth + 24)
        height: message.height + 24
        radius: 12
        color: root.fromUser ? Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.18) : Qt.rgba(1, 1, 1, 0.06)

        InterpretationText {
            id: message
            x: 12
            y: 12
            width: bubble.width - 24
            font: Theme.text(14)
            lineSpacing: 4
            formatted: !root.fromUser
            stored: root.text
            streaming: root.streaming
            interpreter: root.interpreter
            Accessible.name: (root.fromUser ? qsTr("Ich") : qsTr("KI")) + ": " + plainText
        }

        TapHandler {
            enabled: !root.fromUser
            acceptedButtons: Qt.RightButton
            onTapped: eventPoint => menu.popup(bubble, eventPoint.position.x, eventPoint.position.y)
        }

        QQC2.Menu {
            id: menu
            objectName: "bubbleMenu"
            QQC2.MenuItem {
                objectName: "copyMessage"
                text: qsTr("Kopieren")
                Accessible.name: text
                onTriggered: root.copy()
            }
        }
    }
}

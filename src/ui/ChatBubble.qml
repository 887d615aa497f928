import QtQuick
import QtQuick.Layouts
import Velamora

// One message of the conversation: the user's on the right in gold, the model's on the left.
Item {
    id: root

    required property bool fromUser
    required property string text

    implicitHeight: bubble.height

    Rectangle {
        id: bubble
        x: root.fromUser ? root.width - width : 0
        width: Math.min(root.width - 60, message.implicitWidth + 24)
        height: message.height + 24
        radius: 12
        color: root.fromUser ? Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.18) : Qt.rgba(1, 1, 1, 0.06)

        TextEdit {
            id: message
            x: 12
            y: 12
            width: Math.min(implicitWidth, root.width - 60 - 24)
            text: root.text
            font: Theme.text(14)
            color: "white"
            wrapMode: Text.Wrap
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: (root.fromUser ? qsTr("Ich") : qsTr("KI")) + ": " + text
        }
    }
}

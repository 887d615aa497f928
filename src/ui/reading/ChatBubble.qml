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
    // Who wrote an answer, shown under it in small type; the line that marks a new interpretation instead of a bubble.
    property string source
    property bool marksVersion: false
    // Why a streamed answer ends where it does, under its text.
    property alias cutNote: message.cutNote
    readonly property alias cutNoteItem: message.cutNoteItem
    readonly property alias spokenText: message.spokenText
    // What tells this message from the others while it is read aloud.
    property string readAloudKey: "message:" + objectName
    // A model's answer that is still being written: shown piece by piece from the interpreter.
    property bool streaming: false
    property Interpreter interpreter: null

    implicitHeight: marksVersion ? mark.implicitHeight : bubble.height + (sourceLine.visible ? sourceLine.height + 4 : 0)

    SourceLine {
        id: sourceLine
        objectName: "messageSource"
        x: bubble.x + 12
        y: bubble.height + 4
        // Wider than a short answer's bubble: the line stays whole.
        width: root.width - x
        line: root.marksVersion ? "" : root.source
    }

    QQC2.Label {
        id: mark
        objectName: "versionMark"
        visible: root.marksVersion
        width: root.width
        text: root.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font: Theme.text(12)
        color: Theme.muted
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // The message as the model wrote it; an answer still coming in, as far as it has come.
    function copy() {
        Clipboard.copy(root.streaming && root.interpreter ? root.interpreter.text : root.text)
    }

    Rectangle {
        id: bubble
        visible: !root.marksVersion
        x: root.fromUser ? root.width - width : 0
        // A streaming answer takes the full width: fitting it to its longest line would lay out the whole answer
        // again with every piece.
        width: root.streaming ? root.width - 60 : Math.min(root.width - 60, message.naturalWidth + 24)
        height: message.height + 24
        radius: 12
        color: root.fromUser ? Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.18) : Qt.rgba(1, 1, 1, 0.06)

        InterpretationText {
            id: message
            objectName: "messageText"
            x: 12
            y: 12
            width: bubble.width - 24
            font: Theme.text(14)
            lineSpacing: 4
            formatted: !root.fromUser
            stored: root.text
            streaming: root.streaming
            interpreter: root.interpreter
            Accessible.name: (root.fromUser ? qsTr("Ich") : qsTr("KI")) + ": " + spokenText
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
                objectName: "readMessage"
                // An item hidden in a menu still takes its row: it is left out by its height.
                visible: ReadAloud.available && !root.streaming
                height: visible ? implicitHeight : 0
                text: ReadAloud.speakingKey === root.readAloudKey ? qsTr("Anhalten") : qsTr("Vorlesen")
                Accessible.name: text
                onTriggered: ReadAloud.toggle(root.text, root.readAloudKey)
            }
            QQC2.MenuItem {
                objectName: "copyMessage"
                text: qsTr("Kopieren")
                Accessible.name: text
                onTriggered: root.copy()
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Velamora

// The interpretation or an answer as plain, selectable text that screen readers can read. Each line is an item of
// its own, and while an answer streams in only its last line changes: a long answer is never laid out again as a
// whole, so it does not get slower as it grows.
Column {
    id: root

    // The stored text, shown while nothing streams.
    property string stored
    // While true, the interpreter's answer is shown and followed piece by piece.
    property bool streaming: false
    property Interpreter interpreter
    readonly property int lineCount: lines.count

    function refresh() {
        lines.setText(streaming && interpreter ? interpreter.text : stored)
    }
    onStoredChanged: if (!streaming) refresh()
    onStreamingChanged: refresh()
    Component.onCompleted: refresh()

    ParagraphModel {
        id: lines
    }

    Connections {
        target: root.streaming ? root.interpreter : null
        function onAppended(piece) {
            lines.append(piece)
        }
        // A new run starts with an empty answer.
        function onTextChanged() {
            if (!root.interpreter.hasText && lines.count > 0)
                lines.setText("")
        }
    }

    Repeater {
        model: lines
        delegate: TextEdit {
            required property string line
            width: root.width
            // An empty line keeps the height of a line, so paragraphs stay apart.
            text: line
            font: Theme.text(15)
            color: "white"
            wrapMode: Text.Wrap
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: text === ""
        }
    }
}

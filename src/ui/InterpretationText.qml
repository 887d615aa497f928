import QtQuick
import Velamora

// The interpretation or an answer as plain, selectable text that screen readers can read. While an answer streams
// in, each piece is appended to the document: the whole answer is neither copied into the view nor laid out again
// per piece, so a long answer does not get slower as it grows.
TextEdit {
    id: root

    // The stored text, shown while nothing streams.
    property string stored
    // While true, the interpreter's answer is shown and followed piece by piece.
    property bool streaming: false
    property Interpreter interpreter

    font: Theme.text(15)
    color: "white"
    wrapMode: Text.Wrap
    readOnly: true
    selectByMouse: true
    textFormat: TextEdit.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: streaming ? "" : stored

    function refresh() {
        root.text = streaming && interpreter ? interpreter.text : stored
    }
    onStoredChanged: if (!streaming) refresh()
    onStreamingChanged: refresh()
    Component.onCompleted: refresh()

    Connections {
        target: root.streaming ? root.interpreter : null
        function onAppended(piece) {
            root.insert(root.length, piece)
        }
        // A new run starts with an empty answer.
        function onTextChanged() {
            if (!root.interpreter.hasText && root.length > 0)
                root.text = ""
        }
    }
}

import QtQuick
import QtQuick.Controls as QQC2
import Velamora

// A quiet line under a streaming answer: that the model is thinking, with the seconds counting, then how long the
// first piece took and how fast it writes ("erste Antwort nach 1,2 s · 38 Wörter/s").
QQC2.Label {
    id: root

    required property Interpreter interpreter
    // True while this screen's answer runs.
    required property bool active

    visible: active && text !== ""
    textFormat: Text.PlainText
    font: Theme.text(12)
    color: Theme.muted
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    function update() {
        text = active ? interpreter.paceText() : ""
    }
    onActiveChanged: update()
    Component.onCompleted: update()

    // Read from the interpreter's clock a few times a second, not with every piece.
    Timer {
        interval: 250
        repeat: true
        running: root.active
        onTriggered: root.update()
    }
    Connections {
        target: root.active ? root.interpreter : null
        function onFirstPieceChanged() {
            root.update()
        }
    }
}

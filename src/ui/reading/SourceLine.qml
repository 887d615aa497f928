import QtQuick
import QtQuick.Controls as QQC2
import Velamora

// Who wrote an answer, in small type under it: "Claude · claude-sonnet-4-5 · 17.12.2026 14:03". Nothing for an
// answer stored before it was recorded.
QQC2.Label {
    required property string line

    visible: line !== ""
    text: line
    textFormat: Text.PlainText
    font: Theme.text(11)
    color: Theme.muted
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}

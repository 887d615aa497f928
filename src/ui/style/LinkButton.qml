import QtQuick
import QtQuick.Controls as QQC2
import Velamora

// A flat golden link to another reading, named by a reading's title. The style's button label guesses the text's
// format and takes "&" as a mnemonic; a title is shown exactly as it was typed.
QQC2.Button {
    id: root

    flat: true
    Accessible.onPressAction: clicked()

    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        color: Theme.gold
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // The button carries the name.
        Accessible.ignored: true
    }
}

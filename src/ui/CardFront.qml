import QtQuick
import QtQuick.Controls as QQC2

// A face-up card. (Placeholder.)
Rectangle {
    id: root
    required property var card
    radius: 12
    color: Theme.paperTop
    border.color: Theme.gold
    QQC2.Label {
        anchors.centerIn: parent
        text: root.card ? root.card.symbol + "\n" + root.card.name : ""
        color: Theme.ink
        horizontalAlignment: Text.AlignHCenter
    }
}

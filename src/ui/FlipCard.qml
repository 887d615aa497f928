import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts

// A card that turns face up when clicked. The caller owns the flag: turnUp() asks it to set faceUp. (Placeholder.)
ColumnLayout {
    id: root
    required property string title
    required property var card
    required property bool faceUp
    signal turnUp()
    width: 180
    QQC2.Label { text: root.title; color: Theme.gold }
    Loader {
        sourceComponent: root.faceUp ? front : back
        Component { id: front; CardFront { card: root.card; width: 150; height: 225 } }
        Component { id: back; CardBack { width: 150; height: 225 } }
        TapHandler { enabled: !root.faceUp; onTapped: root.turnUp() }
    }
}

import QtQuick
import QtQuick.Controls as QQC2
import Velamora

// The sidebar's search. Escape empties it first; once empty, Escape goes on to the window (to stop a running answer).
QQC2.TextField {
    id: root

    placeholderText: qsTr("Suchen")
    placeholderTextColor: Theme.muted
    color: "white"
    font: Theme.text(13)
    selectByMouse: true
    leftPadding: 10
    rightPadding: 10
    Accessible.name: qsTr("Legungen durchsuchen")

    Keys.onEscapePressed: event => {
        event.accepted = root.text !== ""
        if (event.accepted)
            root.clear()
    }

    background: Rectangle {
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.25)
        border.width: 1
        border.color: Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, root.activeFocus ? 0.9 : 0.35)
    }
}

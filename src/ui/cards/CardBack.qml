import QtQuick
import Velamora

// A face-down card. It fills the size its user gives it; the artwork is drawn, not scaled, so every size stays sharp.
Rectangle {
    id: root

    implicitWidth: 150
    implicitHeight: 225
    radius: 12
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.violet }
        GradientStop { position: 1; color: Theme.night }
    }
    border.color: Theme.gold
    border.width: 1.5

    Rectangle {
        anchors.fill: parent
        anchors.margins: 6
        radius: 8
        color: "transparent"
        border.color: Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.4)
        border.width: 1
    }

    // A crescent moon with two stars.
    Image {
        anchors.centerIn: parent
        width: 26
        height: 26
        sourceSize.width: 26
        sourceSize.height: 26
        source: "qrc:/qt/qml/Velamora/icons/moon-stars.svg"
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}

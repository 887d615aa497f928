import QtQuick
import QtQuick.Controls as QQC2
import Velamora

// Every button that is not the screen's gold main action: a quiet outlined capsule with an optional icon. Disabled,
// it fades and loses its outline, so it reads as unavailable at a glance.
QQC2.Button {
    id: root

    // An icon from icons/, drawn in the text's colour.
    property url iconSource
    // A destructive action (the delete dialog) shows its text in a readable red.
    property bool destructive: false

    font: Theme.text(13)
    leftPadding: 14
    rightPadding: 14
    topPadding: 7
    bottomPadding: 7
    leftInset: 0
    rightInset: 0
    topInset: 0
    bottomInset: 0
    opacity: enabled ? 1 : 0.45
    focusPolicy: Qt.StrongFocus

    Accessible.name: text
    // Qt 6.4's own press action does nothing; a disabled button must not act either.
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: Row {
        spacing: 7
        Image {
            anchors.verticalCenter: parent.verticalCenter
            visible: String(root.iconSource) !== ""
            source: root.iconSource
            sourceSize.width: 14
            sourceSize.height: 14
            width: 14
            height: 14
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: root.font
            color: root.destructive ? Theme.danger : "white"
            // The button itself carries the name.
            Accessible.ignored: true
        }
    }

    background: Rectangle {
        implicitHeight: 30
        radius: height / 2
        color: Qt.rgba(1, 1, 1, root.down ? 0.16 : root.hovered && root.enabled ? 0.11 : 0.06)
        border.color: root.enabled ? Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.55) : Qt.rgba(1, 1, 1, 0.15)
        border.width: 1

        FocusFrame {
            shown: root.visualFocus
            radius: height / 2
        }
    }
}

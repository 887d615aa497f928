import QtQuick
import QtQuick.Controls as QQC2
import Velamora

// The gold capsule for a screen's main action. Pressing dims only the capsule; a disabled button fades as a whole.
QQC2.Button {
    id: root

    font: Theme.text(14, Font.DemiBold)
    leftPadding: 20
    rightPadding: 20
    topPadding: 10
    bottomPadding: 10
    leftInset: 0
    rightInset: 0
    topInset: 0
    bottomInset: 0
    opacity: enabled ? 1 : 0.4

    Accessible.name: text
    // Qt 6.4's own press action does nothing; a disabled button must not act either.
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: Text {
        textFormat: Text.PlainText
        text: root.text
        font: root.font
        color: Theme.night
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        // The button itself carries the name.
        Accessible.ignored: true
    }

    background: Rectangle {
        objectName: "capsule"
        implicitHeight: 20
        radius: height / 2
        color: Theme.gold
        opacity: root.down ? 0.75 : 1

        // The keyboard focus, outside the capsule: a gold frame on gold would not show.
        FocusFrame {
            shown: root.visualFocus
            inset: -4
            radius: height / 2
        }
    }
}

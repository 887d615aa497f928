import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// What a second start shows when the running app did not answer: the message and a button that ends this start.
QQC2.ApplicationWindow {
    id: root

    required property string message

    title: qsTr("Velamora")
    flags: Qt.Dialog
    width: 380
    height: column.implicitHeight + 2 * column.anchors.margins
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    visible: true
    color: Theme.sheet

    Component.onCompleted: requestActivate()

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 22
        spacing: 18

        QQC2.Label {
            textFormat: Text.PlainText
            objectName: "message"
            Layout.fillWidth: true
            text: root.message
            font: Theme.heading(19)
            color: Theme.gold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        GoldButton {
            objectName: "ok"
            Layout.alignment: Qt.AlignRight
            text: qsTr("OK")
            // Space presses it; Return, Enter and Escape close the message from anywhere.
            focus: true
            onClicked: root.close()
        }
    }

    Shortcut {
        // Qt 6.4's qmllint knows no StandardKey, though Shortcut documents it for its sequences.
        sequences: ["Return", "Enter", StandardKey.Cancel] // qmllint disable unqualified
        onActivated: root.close()
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// Where an export or import shows its progress while it runs and how it ended afterwards.
ColumnLayout {
    id: root

    required property JournalTransfer transfer
    // The message of the last transfer is shown until the user closes it or the next transfer starts.
    property bool dismissed: false

    visible: transfer.busy || (transfer.message !== "" && !dismissed)
    spacing: 6

    Connections {
        target: root.transfer
        function onBusyChanged() {
            if (root.transfer.busy)
                root.dismissed = false
        }
    }

    // Made when the first transfer shows up: most starts never show it, and the window should come up fast.
    property bool made: false
    onVisibleChanged: if (visible) made = true

    Repeater {
        model: root.made ? 1 : 0

        ColumnLayout {
            Layout.fillWidth: true
            spacing: root.spacing

            RowLayout {
                Layout.fillWidth: true
                visible: root.transfer.busy
                spacing: 10

                QQC2.ProgressBar {
                    objectName: "transferProgress"
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    value: root.transfer.progress
                    Accessible.name: qsTr("Fortschritt")
                }
                SecondaryButton {
                    objectName: "cancelTransfer"
                    text: qsTr("Abbrechen")
                    onClicked: root.transfer.cancel()
                }
            }

            RowLayout {
                Layout.fillWidth: true
                visible: !root.transfer.busy
                spacing: 10

                QQC2.Label {
                    textFormat: Text.PlainText
                    objectName: "transferMessage"
                    Layout.fillWidth: true
                    text: root.transfer.message
                    color: root.transfer.failed ? "orange" : Theme.gold
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                SecondaryButton {
                    objectName: "dismissTransfer"
                    text: qsTr("Schließen")
                    onClicked: root.dismissed = true
                }
            }
        }
    }
}

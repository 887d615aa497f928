pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// Asks before a reading and its follow-ups are deleted: it opens while the navigation holds a reading to delete, and
// closing it in any way but "Löschen" keeps the reading.
QQC2.Dialog {
    id: root

    required property Navigation navigation

    objectName: "deleteDialog"
    anchors.centerIn: parent
    width: Math.min(440, (parent ? parent.width : 488) - 48)
    modal: true
    padding: 22
    topPadding: 12
    title: hasFollowUps ? qsTr("Diese Legung samt Vertiefungen endgültig löschen?")
                        : qsTr("Diese Legung endgültig löschen?")

    // The reading being asked about: the dialog keeps naming it while it closes.
    property string readingTitle: ""
    // Whether its follow-ups go with it; only then does the dialog speak of them.
    property bool hasFollowUps: false

    QQC2.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    background: Rectangle {
        color: Theme.sheet
        radius: 14
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }

    header: QQC2.Label {
        textFormat: Text.PlainText
        objectName: "deleteTitle"
        padding: 22
        bottomPadding: 0
        text: root.title
        font: Theme.heading(19)
        color: Theme.gold
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    contentItem: QQC2.Label {
        textFormat: Text.PlainText
        objectName: "deleteMessage"
        text: root.hasFollowUps ? qsTr("„%1“ und ihre Vertiefungen werden gelöscht.").arg(root.readingTitle)
                                : qsTr("„%1“ wird gelöscht.").arg(root.readingTitle)
        font: Theme.text(14)
        color: "white"
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // A plain row: the toolkit's button box is a list view, whose current item takes the keyboard from the
    // harmless button as soon as a key is pressed on it.
    footer: Item {
        implicitHeight: buttons.implicitHeight + 22
        RowLayout {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 22
            spacing: 10

            SecondaryButton {
                id: cancelDelete
                objectName: "cancelDelete"
                text: qsTr("Abbrechen")
                onClicked: root.reject()
            }
            SecondaryButton {
                objectName: "confirmDelete"
                text: qsTr("Löschen")
                destructive: true
                onClicked: root.navigation.confirmDelete()
            }
        }
    }
    // The harmless choice has the keyboard: a stray Return or Space deletes nothing.
    onOpened: cancelDelete.forceActiveFocus(Qt.TabFocusReason)
    onAboutToShow: {
        const reading = navigation.toDelete
        readingTitle = reading ? reading.displayTitle : ""
        hasFollowUps = reading && navigation.journal
                ? navigation.journal.followUpReadings(reading.readingID).length > 0 : false
    }
    onRejected: navigation.toDelete = null
    onClosed: navigation.toDelete = null

    // Made by the first request, which it answers at once.
    Component.onCompleted: if (navigation.toDelete) open()
    Connections {
        target: root.navigation
        function onToDeleteChanged() {
            if (root.navigation.toDelete)
                root.open()
            else
                root.close()
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// The versions of an interpretation: "Fassung 2 von 3" between ‹ and › (and Alt+Left, Alt+Right), and a menu that
// removes the shown one after asking. Shown only while there is more than one; the shown one is stored at once, as it
// is the reading's interpretation from then on.
RowLayout {
    id: root

    required property Journal journal
    required property string readingID
    // The reading as the journal holds it now.
    required property var reading
    // While an answer runs, the shown version stays as it is.
    property bool locked: false

    readonly property int count: reading ? reading.versionCount : 0
    readonly property int shown: reading ? reading.shownVersion : 0

    function show(index) {
        if (!locked && index >= 0 && index < count && index !== shown)
            journal.showReadingVersion(readingID, index)
    }

    visible: count > 1
    spacing: 4

    Shortcut {
        sequence: "Alt+Left"
        enabled: root.visible
        onActivated: root.show(root.shown - 1)
    }
    Shortcut {
        sequence: "Alt+Right"
        enabled: root.visible
        onActivated: root.show(root.shown + 1)
    }

    QQC2.ToolButton {
        objectName: "previousVersion"
        text: "‹"
        font.pixelSize: 18
        enabled: !root.locked && root.shown > 0
        Accessible.name: qsTr("Vorherige Fassung")
        Accessible.onPressAction: if (enabled) clicked()
        QQC2.ToolTip.visible: hovered
        QQC2.ToolTip.text: qsTr("Vorherige Fassung") + " (Alt+←)"
        onClicked: root.show(root.shown - 1)
    }
    QQC2.Label {
        objectName: "versionLabel"
        textFormat: Text.PlainText
        text: qsTr("Fassung %1 von %2").arg(root.shown + 1).arg(root.count)
        font: Theme.text(13)
        color: Theme.hint
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    QQC2.ToolButton {
        objectName: "nextVersion"
        text: "›"
        font.pixelSize: 18
        enabled: !root.locked && root.shown < root.count - 1
        Accessible.name: qsTr("Nächste Fassung")
        Accessible.onPressAction: if (enabled) clicked()
        QQC2.ToolTip.visible: hovered
        QQC2.ToolTip.text: qsTr("Nächste Fassung") + " (Alt+→)"
        onClicked: root.show(root.shown + 1)
    }
    QQC2.ToolButton {
        id: menuButton
        objectName: "versionMenuButton"
        text: "⋯"
        font.pixelSize: 16
        enabled: !root.locked
        Accessible.name: qsTr("Fassung")
        Accessible.onPressAction: if (enabled) clicked()
        onClicked: versionMenu.popup(menuButton, 0, menuButton.height)
    }

    QQC2.Menu {
        id: versionMenu
        objectName: "versionMenu"
        QQC2.MenuItem {
            objectName: "removeVersion"
            text: qsTr("Diese Fassung löschen")
            enabled: root.count > 1
            Accessible.name: text
            onTriggered: confirm.open()
        }
    }

    QQC2.Dialog {
        id: confirm
        objectName: "removeVersionDialog"
        parent: QQC2.Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(420, (parent ? parent.width : 468) - 48)
        modal: true
        padding: 22
        topPadding: 12
        title: qsTr("Diese Fassung löschen?")

        // The version asked about, kept while the dialog is open.
        property int index: -1
        onAboutToShow: index = root.shown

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
            padding: 22
            bottomPadding: 0
            text: confirm.title
            font: Theme.heading(19)
            color: Theme.gold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        contentItem: QQC2.Label {
            textFormat: Text.PlainText
            text: qsTr("Fassung %1 von %2 wird gelöscht; die anderen bleiben.").arg(confirm.index + 1).arg(root.count)
            font: Theme.text(14)
            color: "white"
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        // A plain row of buttons, as in the other dialogs: the harmless one has the keyboard.
        footer: Item {
            implicitHeight: buttons.implicitHeight + 22
            RowLayout {
                id: buttons
                anchors.right: parent.right
                anchors.rightMargin: 22
                spacing: 10
                SecondaryButton {
                    id: keep
                    objectName: "keepVersion"
                    text: qsTr("Abbrechen")
                    onClicked: confirm.close()
                }
                SecondaryButton {
                    objectName: "confirmRemoveVersion"
                    text: qsTr("Löschen")
                    destructive: true
                    onClicked: {
                        root.journal.removeReadingVersion(root.readingID, confirm.index)
                        confirm.close()
                    }
                }
            }
        }
        onOpened: keep.forceActiveFocus(Qt.TabFocusReason)
    }
}

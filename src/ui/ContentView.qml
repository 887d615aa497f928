pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// The main window's content: the journal's readings beside the selected reading or the new-reading form.
Item {
    id: root

    required property Journal journal
    required property Interpreter interpreter

    // The reading shown in the detail column; empty shows the new-reading form.
    property string selection: ""
    // The reading finished last in this window, until the user selects away from it.
    property string newID: ""
    // The reading the next new reading deepens; null for a fresh one.
    property var followUpTo: null
    // The reading whose deletion waits for confirmation.
    property var toDelete: null

    signal settingsRequested()

    onToDeleteChanged: {
        if (toDelete)
            deleteDialog.open()
        else
            deleteDialog.close()
    }

    readonly property bool showsReading: selection !== "" && (journal.revision, journal.contains(selection))

    // Remembered to react to a change of the selection with its old value.
    property string previousSelection: ""

    onSelectionChanged: {
        if (previousSelection === newID)
            newID = ""
        if (selection !== "")
            followUpTo = null
        previousSelection = selection
        const row = sidebarModel.rowOf(selection)
        if (sidebar.currentIndex !== row)
            sidebar.currentIndex = row
    }

    function finishReading(reading) {
        newID = reading.readingID
        journal.addReading(reading)
        selection = reading.readingID
    }

    function startNewReading() {
        followUpTo = null
        selection = ""
    }

    function followUp(reading) {
        followUpTo = reading
        selection = ""
    }

    function confirmDelete() {
        const reading = toDelete
        toDelete = null
        if (!reading)
            return
        journal.removeReading(reading.readingID)
        if (selection !== "" && !journal.contains(selection))
            selection = ""
        // An open follow-up form must not store a reading whose base is gone.
        if (followUpTo && !journal.contains(followUpTo.readingID))
            followUpTo = null
    }

    Shortcut {
        sequences: [StandardKey.New]
        context: Qt.ApplicationShortcut
        onActivated: root.startNewReading()
    }

    // Escape stops a running interpretation or answer. An open dialog or menu has the keys first and closes instead.
    focus: true
    Keys.onEscapePressed: event => {
        event.accepted = root.interpreter.running
        if (event.accepted)
            root.interpreter.cancel()
    }

    // The reading screen on show, and the row it wants held in place while an answer streams in.
    property ReadingView shownReading: null
    readonly property Item pinned: shownReading ? shownReading.runControls : null
    // True while the view follows the growing answer: the user has not scrolled away from it.
    property bool following: true
    // Where in the viewport the held row stays.
    property real pinnedAt: 0
    property bool holding: false
    readonly property Flickable flickable: scroll.contentItem as Flickable

    function pinnedTarget() {
        return pinned.mapToItem(scrollContent, 0, 0).y - pinnedAt
    }
    function holdPinned() {
        if (!pinned || !following)
            return
        const target = Math.max(0, pinnedTarget())
        if (Math.abs(flickable.contentY - target) < 0.5)
            return
        holding = true
        flickable.contentY = target
        holding = false
    }
    function followAgain() {
        following = true
        pinnedAt = Math.max(0, flickable.height - pinned.height - 24)
        holdPinned()
    }
    onPinnedChanged: {
        following = true
        if (pinned) {
            // The row stays where the user last saw it, or comes up from below the fold to the bottom edge.
            const y = pinned.mapToItem(flickable, 0, 0).y
            pinnedAt = Math.max(0, Math.min(y, flickable.height - pinned.height - 24))
            holdPinned()
        } else if (flickable.contentY > flickable.contentHeight - flickable.height) {
            flickable.contentY = Math.max(0, flickable.contentHeight - flickable.height)
        }
    }
    Connections {
        target: root.flickable
        function onContentYChanged() {
            if (root.holding || !root.pinned)
                return
            // Scrolling up leaves the answer; scrolling back down to it follows it again.
            const target = root.pinnedTarget()
            if (root.following && root.flickable.contentY < target - 4)
                root.following = false
            else if (!root.following && root.flickable.contentY >= target - 4)
                root.following = true
        }
        function onContentHeightChanged() {
            root.holdPinned()
        }
    }
    Connections {
        target: root.pinned
        function onYChanged() {
            root.holdPinned()
        }
    }

    // Whatever gets the keyboard focus in the detail column is scrolled into view.
    function reveal(item) {
        let inside = false
        for (let p = item; p; p = p.parent) {
            if (p === scrollContent) {
                inside = true
                break
            }
        }
        if (!inside)
            return
        const top = item.mapToItem(scrollContent, 0, 0).y - 16
        const bottom = top + item.height + 32
        if (top < flickable.contentY)
            flickable.contentY = Math.max(0, top)
        else if (bottom > flickable.contentY + flickable.height)
            flickable.contentY = Math.min(bottom - flickable.height, flickable.contentHeight - flickable.height)
    }
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            if (root.Window.activeFocusItem)
                root.reveal(root.Window.activeFocusItem)
        }
    }

    SidebarModel {
        id: sidebarModel
        journal: root.journal
        onModelReset: sidebar.currentIndex = rowOf(root.selection)
    }

    QQC2.SplitView {
        anchors.fill: parent
        orientation: Qt.Horizontal

        Rectangle {
            id: sidebarPane
            QQC2.SplitView.minimumWidth: 200
            QQC2.SplitView.preferredWidth: 240
            color: "#15112a"

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                QQC2.ToolButton {
                    id: newButton
                    Layout.fillWidth: true
                    Layout.margins: 8
                    text: qsTr("Neue Legung")
                    icon.source: "qrc:/qt/qml/Velamora/icons/plus.svg"
                    display: QQC2.AbstractButton.TextBesideIcon
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    QQC2.ToolTip.visible: hovered
                    QQC2.ToolTip.text: qsTr("Neue Legung") + (Qt.platform.os === "osx" ? " (⌘N)" : " (Ctrl+N)")
                    onClicked: root.startNewReading()
                }

                QQC2.Label {
                    Layout.leftMargin: 16
                    Layout.topMargin: 4
                    Layout.bottomMargin: 4
                    text: qsTr("Meine Legungen")
                    font.pixelSize: 12
                    font.bold: true
                    color: "#9a93b0"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                ListView {
                    id: sidebar
                    objectName: "sidebar"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: sidebarModel
                    currentIndex: -1
                    keyNavigationEnabled: true
                    activeFocusOnTab: true
                    highlightMoveDuration: 0
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("Meine Legungen")
                    QQC2.ScrollBar.vertical: QQC2.ScrollBar {}

                    onCurrentIndexChanged: {
                        if (currentIndex >= 0 && currentItem)
                            root.selection = (currentItem as SidebarRow).readingID
                    }

                    Keys.onDeletePressed: {
                        if (currentItem)
                            (currentItem as SidebarRow).askDelete()
                    }

                    delegate: SidebarRow {
                        width: ListView.view.width
                        selected: ListView.isCurrentItem
                        onActivated: sidebar.currentIndex = index
                        onDeleteRequested: root.toDelete = root.journal.reading(readingID)
                    }

                    QQC2.Label {
                        anchors.centerIn: parent
                        visible: root.journal.count === 0
                        text: qsTr("Hier sammeln sich\ndeine Legungen.")
                        horizontalAlignment: Text.AlignHCenter
                        color: "#9a93b0"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
        }

        Item {
            id: detail
            QQC2.SplitView.fillWidth: true
            clip: true

            StarrySky {
                anchors.fill: parent
            }

            QQC2.ScrollView {
                id: scroll
                anchors.fill: parent
                contentWidth: availableWidth
                QQC2.ScrollBar.vertical.policy: QQC2.ScrollBar.AlwaysOn

                Item {
                    id: scrollContent
                    width: scroll.availableWidth
                    // While an answer streams in, room below the page, so that the row with "Abbrechen" can be held
                    // in place even on a page shorter than the window.
                    implicitHeight: column.implicitHeight + 72 + (root.pinned ? scroll.height : 0)

                    ColumnLayout {
                        id: column
                        x: Math.max(36, (parent.width - width) / 2)
                        y: 36
                        width: Math.min(820, parent.width - 72)
                        spacing: 20

                        QQC2.Label {
                            objectName: "journalError"
                            Layout.fillWidth: true
                            visible: root.journal.error !== ""
                            text: root.journal.error
                            color: "orange"
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }

                        // A fresh screen per reading: another reading starts with fresh view state.
                        Repeater {
                            model: root.showsReading ? [root.selection] : []
                            delegate: ReadingView {
                                required property string modelData
                                objectName: "readingView"
                                Layout.fillWidth: true
                                reading: (root.journal.revision, root.journal.reading(modelData))
                                isNew: root.newID !== "" && root.newID === modelData
                                journal: root.journal
                                interpreter: root.interpreter
                                onSelectRequested: id => root.selection = id
                                onFollowUpRequested: root.followUp(root.journal.reading(modelData))
                                onSettingsRequested: root.settingsRequested()
                            }
                            onItemAdded: (index, item) => root.shownReading = item
                            onItemRemoved: (index, item) => {
                                if (root.shownReading === item)
                                    root.shownReading = null
                            }
                        }

                        // The form keeps what was typed for as long as newID stays the same.
                        Repeater {
                            model: root.showsReading ? [] : [root.newID]
                            delegate: NewReadingView {
                                objectName: "newReadingForm"
                                Layout.fillWidth: true
                                base: root.followUpTo
                                onFinished: reading => root.finishReading(reading)
                            }
                        }
                    }
                }
            }

            // Back to the growing answer after scrolling away from it; it is followed again from there.
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 20
                width: toEnd.implicitWidth
                height: toEnd.implicitHeight
                radius: height / 2
                color: Theme.night
                visible: root.pinned !== null && !root.following

                SecondaryButton {
                    id: toEnd
                    objectName: "toEndButton"
                    anchors.fill: parent
                    text: qsTr("Zum Ende")
                    onClicked: root.followAgain()
                }
            }
        }
    }

    QQC2.Dialog {
        id: deleteDialog
        objectName: "deleteDialog"
        anchors.centerIn: parent
        modal: true
        title: qsTr("Diese Legung samt Vertiefungen endgültig löschen?")

        footer: QQC2.DialogButtonBox {
            QQC2.Button {
                objectName: "confirmDelete"
                text: qsTr("Löschen")
                QQC2.DialogButtonBox.buttonRole: QQC2.DialogButtonBox.DestructiveRole
                Accessible.name: text
                Accessible.onPressAction: clicked()
                palette.buttonText: "#ff6b6b"
                onClicked: root.confirmDelete()
            }
            QQC2.Button {
                objectName: "cancelDelete"
                text: qsTr("Abbrechen")
                QQC2.DialogButtonBox.buttonRole: QQC2.DialogButtonBox.RejectRole
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: deleteDialog.reject()
            }
        }
        onRejected: root.toDelete = null
        onClosed: root.toDelete = null
    }
}

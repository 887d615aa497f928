pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import QtQuick.Window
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
    // The detail column shows the card statistics; choosing a reading or a new one leaves them.
    property bool showsStatistics: false

    signal settingsRequested()

    onToDeleteChanged: {
        if (toDelete)
            deleteDialog.open()
        else
            deleteDialog.close()
    }

    // Journal lookups depend on the revision, compared rather than merely read: Qt 6.4's compiler drops a read whose
    // value is unused (as in a comma expression), and with it the binding's update after a change.
    readonly property bool showsReading: selection !== "" && journal.revision >= 0 && journal.contains(selection)

    // Remembered to react to a change of the selection with its old value.
    property string previousSelection: ""

    onSelectionChanged: {
        if (previousSelection === newID)
            newID = ""
        if (selection !== "") {
            followUpTo = null
            showsStatistics = false
        }
        previousSelection = selection
        // Rows the model inserted or removed a moment ago reach the list only at its next layout, and would then
        // move the current row once more, away from this selection; they are applied first, without selecting.
        followingSelection = true
        sidebar.forceLayout()
        const row = sidebarModel.rowOf(selection)
        if (sidebar.currentIndex !== row)
            sidebar.currentIndex = row
        followingSelection = false
    }
    // True while the sidebar's current row is set from the selection, not the other way round.
    property bool followingSelection: false

    function finishReading(reading) {
        newID = reading.readingID
        journal.addReading(reading)
        selection = reading.readingID
    }

    function startNewReading() {
        showsStatistics = false
        followUpTo = null
        selection = ""
        focusForm()
    }

    // The form, when the detail column shows it, gets the keyboard: typing starts the topic at once.
    function focusForm() {
        // An object list, which Qt 6.4 cannot walk with for…of.
        for (let i = 0; i < column.children.length; ++i) {
            const child = column.children[i]
            if (child.objectName === "newReadingForm") {
                (child as NewReadingView).focusQuestion()
                return
            }
        }
    }

    // Up and Down on a row: the neighbouring reading is selected and its row keeps the keyboard.
    function stepSelection(step) {
        const next = sidebar.currentIndex + step
        if (next < 0 || next >= sidebar.count)
            return
        // Focused before it becomes current: the list would otherwise hand it the focus first, as if by the mouse,
        // and the focus frame would not show.
        const row = sidebar.itemAtIndex(next)
        if (row)
            row.forceActiveFocus(Qt.TabFocusReason)
        sidebar.currentIndex = next
        sidebar.positionViewAtIndex(next, ListView.Contain)
        if (!row && sidebar.currentItem)
            sidebar.currentItem.forceActiveFocus(Qt.TabFocusReason)
    }

    Component.onCompleted: focusForm()

    function showStatistics() {
        selection = ""
        followUpTo = null
        showsStatistics = true
    }

    function followUp(reading) {
        showsStatistics = false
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
        // Qt 6.4's qmllint knows no StandardKey, though Shortcut documents it for its sequences.
        sequences: [StandardKey.New] // qmllint disable unqualified
        context: Qt.ApplicationShortcut
        onActivated: root.startNewReading()
    }
    Shortcut {
        sequences: [StandardKey.Find] // qmllint disable unqualified
        context: Qt.ApplicationShortcut
        onActivated: {
            searchField.forceActiveFocus(Qt.ShortcutFocusReason)
            searchField.selectAll()
        }
    }

    // Narrowing the list removes and inserts rows around the selected one; the list must not take that for the user
    // choosing another reading, and the selected row stays selected wherever it lands.
    function filterSidebar(change) {
        followingSelection = true
        change()
        sidebar.forceLayout()
        sidebar.currentIndex = sidebarModel.rowOf(selection)
        followingSelection = false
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

    // Exports and imports, with their progress and outcome shown at the top of the detail column.
    JournalTransfer {
        id: journalTransfer
        objectName: "transfer"
        journal: root.journal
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
            color: Theme.sidebar

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                SearchField {
                    id: searchField
                    objectName: "searchField"
                    Layout.fillWidth: true
                    Layout.margins: 8
                    Layout.bottomMargin: 0
                    onTextChanged: root.filterSidebar(() => sidebarModel.query = text)
                    // The texts are made ready while the user is about to type, not at every start.
                    onActiveFocusChanged: if (activeFocus) sidebarModel.prepareSearch()
                }

                SecondaryButton {
                    id: newButton
                    objectName: "newReadingButton"
                    Layout.fillWidth: true
                    Layout.margins: 8
                    text: qsTr("Neue Legung")
                    iconSource: "qrc:/qt/qml/Velamora/icons/plus.svg"
                    QQC2.ToolTip.visible: hovered
                    QQC2.ToolTip.text: qsTr("Neue Legung") + (Qt.platform.os === "osx" ? " (⌘N)" : " (Ctrl+N)")
                    onClicked: root.startNewReading()
                }

                QQC2.Label {
                    textFormat: Text.PlainText
                    Layout.leftMargin: 16
                    Layout.topMargin: 4
                    Layout.bottomMargin: 4
                    text: qsTr("Meine Legungen")
                    font.pixelSize: 12
                    font.bold: true
                    color: Theme.muted
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                FilterChip {
                    objectName: "cardChip"
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    Layout.bottomMargin: 4
                    Layout.maximumWidth: sidebarPane.width - 24
                    card: sidebarModel.card
                    onRemoveRequested: root.filterSidebar(() => sidebarModel.card = 0)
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
                        if (currentIndex >= 0 && currentItem && !root.followingSelection)
                            root.selection = (currentItem as SidebarRow).readingID
                    }

                    Keys.onDeletePressed: {
                        if (currentItem)
                            (currentItem as SidebarRow).askDelete()
                    }
                    // Reached by Tab, the list hands the keyboard to the selected row, where the focus frame shows;
                    // without a selection, Up or Down selects the first row and goes there.
                    onActiveFocusChanged: {
                        if (activeFocus && Window.activeFocusItem === sidebar && currentItem)
                            currentItem.forceActiveFocus(Qt.TabFocusReason)
                    }
                    Keys.onUpPressed: root.stepSelection(currentIndex < 0 ? 1 : -1)
                    Keys.onDownPressed: root.stepSelection(1)

                    delegate: SidebarRow {
                        width: ListView.view.width
                        selected: ListView.isCurrentItem
                        onActivated: sidebar.currentIndex = index
                        onStepRequested: step => root.stepSelection(step)
                        onDeleteRequested: root.toDelete = root.journal.reading(readingID)
                    }

                    QQC2.Label {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        visible: root.journal.count === 0
                        text: qsTr("Hier sammeln sich\ndeine Legungen.")
                        horizontalAlignment: Text.AlignHCenter
                        color: Theme.muted
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    QQC2.Label {
                        textFormat: Text.PlainText
                        objectName: "nothingFound"
                        anchors.centerIn: parent
                        visible: sidebarModel.filtering && sidebarModel.count === 0 && root.journal.count > 0
                        text: qsTr("Keine Legung gefunden.")
                        color: Theme.muted
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }

                SecondaryButton {
                    objectName: "statisticsButton"
                    Layout.fillWidth: true
                    Layout.margins: 8
                    text: qsTr("Statistik")
                    onClicked: root.showStatistics()
                }

                // Last in the Tab order of the sidebar, after the readings.
                JournalMenu {
                    Layout.fillWidth: true
                    Layout.margins: 8
                    transfer: journalTransfer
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
                            textFormat: Text.PlainText
                            objectName: "journalError"
                            Layout.fillWidth: true
                            visible: root.journal.error !== ""
                            text: root.journal.error
                            color: Theme.warning
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }

                        // The damaged journal moved aside at start still holds readings that decode on their own.
                        SecondaryButton {
                            objectName: "recoverButton"
                            visible: String(root.journal.movedAside) !== ""
                            enabled: !journalTransfer.busy
                            text: qsTr("Lesbare Legungen übernehmen")
                            onClicked: journalTransfer.importJournal(root.journal.movedAside)
                        }

                        TransferStatus {
                            objectName: "transferStatus"
                            Layout.fillWidth: true
                            transfer: journalTransfer
                        }

                        // A fresh screen per reading: another reading starts with fresh view state.
                        Repeater {
                            model: root.showsReading ? [root.selection] : []
                            delegate: ReadingView {
                                required property string modelData
                                objectName: "readingView"
                                Layout.fillWidth: true
                                reading: root.journal.revision >= 0 ? root.journal.reading(modelData) : undefined
                                isNew: root.newID !== "" && root.newID === modelData
                                journal: root.journal
                                interpreter: root.interpreter
                                transfer: journalTransfer
                                onSelectRequested: id => root.selection = id
                                onFollowUpRequested: root.followUp(root.journal.reading(modelData))
                                onSettingsRequested: root.settingsRequested()
                                onCardFilterRequested: card => root.filterSidebar(() => sidebarModel.card = card)
                            }
                            onItemAdded: (index, item) => root.shownReading = item
                            onItemRemoved: (index, item) => {
                                if (root.shownReading === item)
                                    root.shownReading = null
                            }
                        }

                        Repeater {
                            model: root.showsStatistics ? 1 : 0
                            delegate: StatisticsView {
                                objectName: "statisticsView"
                                Layout.fillWidth: true
                                journal: root.journal
                                onCardChosen: card => root.filterSidebar(() => sidebarModel.card = card)
                            }
                        }

                        // The form keeps what was typed for as long as newID stays the same.
                        Repeater {
                            model: root.showsReading || root.showsStatistics ? [] : [root.newID]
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
        width: Math.min(440, root.width - 48)
        modal: true
        padding: 22
        topPadding: 12
        title: qsTr("Diese Legung samt Vertiefungen endgültig löschen?")

        // The reading being asked about: the dialog keeps naming it while it closes.
        property string readingTitle: ""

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
            text: deleteDialog.title
            font: Theme.heading(19)
            color: Theme.gold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        contentItem: QQC2.Label {
            textFormat: Text.PlainText
            objectName: "deleteMessage"
            text: qsTr("„%1“ und ihre Vertiefungen werden gelöscht.").arg(deleteDialog.readingTitle)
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
                    onClicked: deleteDialog.reject()
                }
                SecondaryButton {
                    objectName: "confirmDelete"
                    text: qsTr("Löschen")
                    destructive: true
                    onClicked: root.confirmDelete()
                }
            }
        }
        // The harmless choice has the keyboard: a stray Return or Space deletes nothing.
        onOpened: cancelDelete.forceActiveFocus(Qt.TabFocusReason)
        onAboutToShow: readingTitle = root.toDelete ? root.toDelete.displayTitle : ""
        onRejected: root.toDelete = null
        onClosed: root.toDelete = null
    }
}

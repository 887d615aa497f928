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

    // Which reading is shown, or the form or the statistics; main.cpp hands in the application's own.
    property Navigation navigation: Navigation {
        journal: root.journal
    }

    signal settingsRequested()

    Connections {
        target: root.navigation
        function onSelectionChanged() {
            // Rows the model inserted or removed a moment ago reach the list only at its next layout, and would then
            // move the current row once more, away from this selection; they are applied first, without selecting.
            root.followingSelection = true
            sidebar.forceLayout()
            const row = sidebarModel.rowOf(root.navigation.selection)
            if (sidebar.currentIndex !== row)
                sidebar.currentIndex = row
            root.followingSelection = false
        }
    }
    // True while the sidebar's current row is set from the selection, not the other way round.
    property bool followingSelection: false

    function startNewReading() {
        navigation.startNewReading()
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

    Shortcut {
        // Qt 6.4's qmllint knows no StandardKey, though Shortcut documents it for its sequences.
        sequences: [StandardKey.New] // qmllint disable unqualified
        context: Qt.ApplicationShortcut
        onActivated: root.startNewReading()
    }
    // The card lexicon, with the keyboard in its search.
    Shortcut {
        sequence: "Ctrl+K"
        context: Qt.ApplicationShortcut
        onActivated: root.showLexicon(0)
    }
    function showLexicon(card) {
        navigation.showLexicon(card)
        if (card === 0 && lexicon.count > 0)
            (lexicon.itemAt(0) as LexiconView).focusSearch()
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
        sidebar.currentIndex = sidebarModel.rowOf(navigation.selection)
        followingSelection = false
    }

    // Escape stops a running interpretation or answer, else the voice reading aloud. An open dialog or menu has the
    // keys first and closes instead.
    focus: true
    Keys.onEscapePressed: event => {
        event.accepted = root.interpreter.running || ReadAloud.speaking
        if (root.interpreter.running)
            root.interpreter.cancel()
        else if (ReadAloud.speaking)
            ReadAloud.stop()
    }

    // The reading screen on show, whose growing answer the detail column follows.
    property ReadingView shownReading: null
    property alias following: streamFollower.following
    readonly property Flickable flickable: scroll.contentItem as Flickable

    StreamFollower {
        id: streamFollower
        flickable: root.flickable
        content: scrollContent
        pinned: root.shownReading ? root.shownReading.runControls : null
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
        // What is taller than the view (a long answer in which text is being selected) cannot be shown whole.
        if (!inside || item.height > flickable.height)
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
        onModelReset: sidebar.currentIndex = rowOf(root.navigation.selection)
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

                DailyCardPanel {
                    objectName: "dailyCard"
                    Layout.fillWidth: true
                    Layout.margins: 8
                    Layout.bottomMargin: 0
                    journal: root.journal
                    onReadingChosen: id => root.navigation.selection = id
                }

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
                    font.pixelSize: Theme.px(12)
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
                            root.navigation.selection = (currentItem as SidebarRow).readingID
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
                        onDeleteRequested: root.navigation.toDelete = root.journal.reading(readingID)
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
                    onClicked: root.navigation.showStatistics()
                }
                SecondaryButton {
                    objectName: "lexiconButton"
                    Layout.fillWidth: true
                    Layout.margins: 8
                    Layout.topMargin: 0
                    text: qsTr("Karten")
                    QQC2.ToolTip.visible: hovered
                    QQC2.ToolTip.text: qsTr("Karten") + (Qt.platform.os === "osx" ? " (⌘K)" : " (Ctrl+K)")
                    onClicked: root.showLexicon(0)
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
                    implicitHeight: column.implicitHeight + 72 + (streamFollower.pinned ? scroll.height : 0)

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
                            model: root.navigation.showsReading ? [root.navigation.selection] : []
                            delegate: ReadingView {
                                required property string modelData
                                objectName: "readingView"
                                Layout.fillWidth: true
                                readingID: modelData
                                isNew: root.navigation.newID !== "" && root.navigation.newID === modelData
                                journal: root.journal
                                interpreter: root.interpreter
                                transfer: journalTransfer
                                onSelectRequested: id => root.navigation.selection = id
                                onFollowUpRequested: root.navigation.followUp(root.journal.reading(modelData))
                                onSettingsRequested: root.settingsRequested()
                                onCardFilterRequested: card => root.filterSidebar(() => sidebarModel.card = card)
                                onLexiconRequested: card => root.showLexicon(card)
                            }
                            // Each reading opens at its top, wherever the page before it was scrolled to.
                            onItemAdded: (index, item) => {
                                root.shownReading = item
                                root.flickable.contentY = 0
                            }
                            onItemRemoved: (index, item) => {
                                if (root.shownReading === item)
                                    root.shownReading = null
                            }
                        }

                        Repeater {
                            model: root.navigation.showsStatistics ? 1 : 0
                            delegate: StatisticsView {
                                objectName: "statisticsView"
                                Layout.fillWidth: true
                                journal: root.journal
                                onCardChosen: card => root.filterSidebar(() => sidebarModel.card = card)
                            }
                        }

                        Repeater {
                            id: lexicon
                            model: root.navigation.showsLexicon ? 1 : 0
                            delegate: LexiconView {
                                objectName: "lexiconView"
                                Layout.fillWidth: true
                                journal: root.journal
                                card: root.navigation.lexiconCard
                                onCardChosen: card => root.navigation.lexiconCard = card
                            }
                        }

                        // The form keeps what was typed for as long as newID stays the same.
                        Repeater {
                            model: root.navigation.view === Navigation.NewReading ? [root.navigation.newID] : []
                            delegate: NewReadingView {
                                objectName: "newReadingForm"
                                Layout.fillWidth: true
                                base: root.navigation.followUpTo
                                onFinished: reading => root.navigation.finishReading(reading)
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
                visible: streamFollower.pinned !== null && !streamFollower.following

                SecondaryButton {
                    id: toEnd
                    objectName: "toEndButton"
                    anchors.fill: parent
                    text: qsTr("Zum Ende")
                    onClicked: streamFollower.followAgain()
                }
            }
        }
    }

    // Made when a reading is first to be deleted, not for every start.
    property DeleteDialog deleteDialog: null
    Connections {
        target: root.navigation
        function onToDeleteChanged() {
            if (root.navigation.toDelete && !root.deleteDialog)
                root.deleteDialog = deleteDialogComponent.createObject(root) as DeleteDialog
        }
    }
    Component {
        id: deleteDialogComponent

        DeleteDialog {
            navigation: root.navigation
        }
    }
}

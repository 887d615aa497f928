pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// The top of the sidebar: "Tageskarte ziehen" while today has no daily card, else today's card, which opens its
// reading. Today is the user's local day, so the button comes back after midnight.
ColumnLayout {
    id: root

    required property Journal journal

    // The reading with this id is to be shown.
    signal readingChosen(string id)

    // Today's daily card, a `reading` value, or undefined.
    property var today: undefined
    readonly property var todayCard: today ? Cards.card(today.essence) : null

    spacing: 0

    function update() {
        today = journal.todaysCard()
    }
    Connections {
        target: root.journal
        function onReadingsChanged() {
            root.update()
        }
    }
    // Another day may have begun.
    Timer {
        interval: 60000
        running: true
        repeat: true
        onTriggered: root.update()
    }
    Component.onCompleted: update()

    // Made when first asked for: its own deck of 36 symbols would otherwise be laid out before the window's first
    // frame, on a dialog most starts never open.
    property DailyCardDraw draw: null
    function openDraw() {
        if (!draw)
            draw = drawComponent.createObject(root) as DailyCardDraw
        draw.open()
    }

    SecondaryButton {
        objectName: "drawDailyCard"
        Layout.fillWidth: true
        visible: !root.today
        text: "☀ " + qsTr("Tageskarte ziehen")
        Accessible.name: qsTr("Tageskarte ziehen")
        onClicked: root.openDraw()
    }

    SecondaryButton {
        objectName: "todaysCard"
        Layout.fillWidth: true
        visible: root.today !== undefined
        text: root.todayCard ? qsTr("Tageskarte: %1").arg(root.todayCard.symbol + " " + root.todayCard.name) : ""
        Accessible.name: root.todayCard ? qsTr("Tageskarte: %1").arg(root.todayCard.name) : ""
        onClicked: root.readingChosen(root.today.readingID)
    }

    Component {
        id: drawComponent

        DailyCardDraw {
            parent: QQC2.Overlay.overlay
            journal: root.journal
            onDrawn: id => root.readingChosen(id)
        }
    }
}

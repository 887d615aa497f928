pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// The user's own notes on what came of a reading. They are saved a moment after typing stops, so the journal is not
// written on every key, and at once when the reading is left or the application quits.
Glass {
    id: root

    required property Journal journal
    required property string readingID
    // The notes as stored when the screen was built; afterwards the field is the source of truth.
    required property string stored

    // A daily card's notes look back on the day.
    readonly property bool isDailyCard: journal.contains(readingID) && journal.reading(readingID).isDailyCard

    // What the journal holds as far as this screen knows.
    property string saved: ""

    function save() {
        saveTimer.stop()
        if (field.text === saved || !journal.contains(readingID))
            return
        saved = field.text
        journal.setReadingNotes(readingID, field.text)
    }

    Timer {
        id: saveTimer
        interval: 1000
        onTriggered: root.save()
    }
    Connections {
        target: Qt.application
        function onAboutToQuit() {
            root.save()
        }
    }
    Component.onCompleted: {
        saved = stored
        field.text = stored
    }
    Component.onDestruction: save()

    ColumnLayout {
        width: parent.width
        spacing: 14

        QQC2.Label {
            textFormat: Text.PlainText
            text: qsTr("Notizen")
            font: Theme.heading(20)
            color: Theme.gold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Math.max(90, field.implicitHeight)
            radius: 12
            color: Qt.rgba(0, 0, 0, 0.25)
            border.width: 1
            border.color: Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, field.activeFocus ? 0.9 : 0.35)

            QQC2.TextArea {
                id: field
                objectName: "notesField"
                anchors.fill: parent
                placeholderText: root.isDailyCard ? qsTr("Was hat der Tag gebracht?") : qsTr("Was ist daraus geworden?")
                placeholderTextColor: Theme.muted
                font: Theme.text(14)
                color: "white"
                padding: 10
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                background: null
                Accessible.name: qsTr("Notizen")
                Accessible.description: placeholderText
                onTextChanged: if (text !== root.saved) saveTimer.restart()
                // Tab moves on, as everywhere in the window: a keyboard user must not be caught in the notes.
                Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            }
        }
    }
}

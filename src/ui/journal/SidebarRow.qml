pragma ComponentBehavior: Bound
import QtQml.Models
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// One reading in the sidebar: its title, then its card symbols and date. Follow-ups are indented under their base.
QQC2.ItemDelegate {
    id: root

    required property int index
    required property string readingID
    required property string title
    required property string detail
    required property bool indented
    // Listed only for a follow-up that matches the search.
    required property bool dimmed
    required property bool hasNotes
    property bool selected: false

    signal activated()
    signal deleteRequested()
    // Up and Down: the previous (-1) or next (+1) reading of the list.
    signal stepRequested(int step)

    function askDelete() {
        root.deleteRequested()
    }

    highlighted: selected
    // A clicked row takes the keys too, not only one reached by Tab.
    focusPolicy: Qt.StrongFocus
    leftPadding: (indented ? 16 : 0) + 16
    Accessible.name: title + ", " + detail + (hasNotes ? ", " + qsTr("mit Notizen") : "")
    Accessible.onPressAction: activated()
    onClicked: activated()

    Keys.onUpPressed: root.stepRequested(-1)
    Keys.onDownPressed: root.stepRequested(1)
    Keys.onDeletePressed: root.deleteRequested()

    // Only a title cut short needs its whole text on hover; the pointer is followed on every platform for that.
    hoverEnabled: true
    // The whole title of a row under the pointer, made on hover only: a tooltip of its own would cost every row a
    // popup at start.
    property PlainToolTip titleTip: null
    Instantiator {
        model: root.hovered && titleLabel.truncated ? 1 : 0
        delegate: PlainToolTip {
            parent: root
            text: root.title
            delay: 600
            visible: true
        }
        onObjectAdded: (index, object) => root.titleTip = object as PlainToolTip
        onObjectRemoved: root.titleTip = null
    }

    // Named parts of our own content: no style has one to replace, so deferring it gains nothing.
    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: 3
        opacity: root.dimmed ? 0.5 : 1
        QQC2.Label {
            id: titleLabel
            textFormat: Text.PlainText
            objectName: "titleLabel"
            Layout.fillWidth: true
            text: root.title
            elide: Text.ElideRight
            maximumLineCount: 1
            color: "white"
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            QQC2.Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.detail
                elide: Text.ElideRight
                font.pixelSize: Theme.px(11)
                color: Theme.muted
            }
            QQC2.Label {
                textFormat: Text.PlainText
                objectName: "notesMark"
                visible: root.hasNotes
                text: "✎"
                font.pixelSize: Theme.px(11)
                color: Theme.gold
            }
        }
    }

    // The selection is a gold tint with a gold edge rather than solid gold, so the gold focus frame stays visible
    // on the selected row and its texts keep their colours.
    background: Rectangle {
        color: root.highlighted ? Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.2)
                                : root.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent"

        Rectangle {
            visible: root.highlighted
            width: 3
            height: parent.height
            color: Theme.gold
        }

        FocusFrame {
            shown: root.visualFocus
            inset: 2
            radius: 6
        }
    }

    // Made on first use: a menu per row would cost every visible row a popup at start-up.
    function openMenu(x, y) {
        const menu = menuComponent.createObject(root) as QQC2.Menu
        menu.popup(root, x, y)
        return menu
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => root.openMenu(eventPoint.position.x, eventPoint.position.y)
    }
    Keys.onMenuPressed: root.openMenu(16, root.height / 2)

    Component {
        id: menuComponent
        QQC2.Menu {
            onClosed: destroy()
            QQC2.MenuItem {
                text: qsTr("Löschen …")
                Accessible.name: text
                palette.windowText: Theme.danger
                onTriggered: root.deleteRequested()
            }
        }
    }
}

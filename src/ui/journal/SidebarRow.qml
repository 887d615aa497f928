pragma ComponentBehavior: Bound
import QtQml.Models
import QtQuick
import QtQuick.Controls as QQC2
import Velamora

// One reading in the sidebar: its title, then its card symbols and date. Follow-ups are indented under their base.
//
// Plain Qt Quick items rather than a Controls delegate with labels and layouts: the window opens with a screenful of
// rows, and a control per row and per text cost most of its first scene. Padding and fonts are those of the Fusion
// style's ItemDelegate and Label it replaces.
Item {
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

    // As a control's: the pointer is over the row; the row has the keyboard and got it from the keyboard.
    readonly property alias hovered: hover.hovered
    readonly property bool visualFocus: activeFocus && !focusByMouse
    property bool focusByMouse: false
    onActiveFocusChanged: if (!activeFocus) focusByMouse = false

    signal activated()
    signal deleteRequested()
    // Up and Down: the previous (-1) or next (+1) reading of the list.
    signal stepRequested(int step)

    function askDelete() {
        root.deleteRequested()
    }

    readonly property bool highlighted: selected
    readonly property real leftPadding: (indented ? 16 : 0) + 16
    implicitWidth: texts.implicitWidth + leftPadding + 6
    implicitHeight: texts.implicitHeight + 12
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    Accessible.name: title + ", " + detail + (hasNotes ? ", " + qsTr("mit Notizen") : "")
    Accessible.focusable: true
    Accessible.selected: selected
    Accessible.onPressAction: activated()

    Keys.onUpPressed: root.stepRequested(-1)
    Keys.onDownPressed: root.stepRequested(1)
    Keys.onDeletePressed: root.deleteRequested()
    Keys.onSpacePressed: root.activated()

    // A click takes the keyboard too, without showing the focus frame.
    TapHandler {
        onTapped: {
            root.focusByMouse = true
            root.forceActiveFocus(Qt.MouseFocusReason)
            root.activated()
        }
    }
    HoverHandler {
        id: hover
    }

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

    // The selection is a gold tint with a gold edge rather than solid gold, so the gold focus frame stays visible
    // on the selected row and its texts keep their colours.
    Rectangle {
        anchors.fill: parent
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

    Column {
        id: texts
        x: root.leftPadding
        y: 6
        width: root.width - root.leftPadding - 6
        spacing: 3
        opacity: root.dimmed ? 0.5 : 1

        Text {
            id: titleLabel
            objectName: "titleLabel"
            width: parent.width
            textFormat: Text.PlainText
            text: root.title
            elide: Text.ElideRight
            maximumLineCount: 1
            // The window's font, which a label would inherit: it grows with the chosen text size.
            font.pointSize: Theme.controlPointSize
            color: "white"
        }
        Item {
            width: parent.width
            implicitHeight: detailLabel.implicitHeight
            Text {
                id: detailLabel
                width: parent.width - (notesMark.visible ? notesMark.implicitWidth + 6 : 0)
                textFormat: Text.PlainText
                text: root.detail
                elide: Text.ElideRight
                font.pixelSize: Theme.px(11)
                color: Theme.muted
            }
            Text {
                id: notesMark
                objectName: "notesMark"
                anchors.right: parent.right
                visible: root.hasNotes
                textFormat: Text.PlainText
                text: "✎"
                font.pixelSize: Theme.px(11)
                color: Theme.gold
            }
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

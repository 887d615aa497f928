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
    property bool selected: false

    signal activated()
    signal deleteRequested()

    function askDelete() {
        root.deleteRequested()
    }

    highlighted: selected
    leftPadding: (indented ? 16 : 0) + 16
    Accessible.name: title + ", " + detail
    Accessible.onPressAction: activated()
    onClicked: activated()

    contentItem: ColumnLayout {
        spacing: 3
        QQC2.Label {
            Layout.fillWidth: true
            text: root.title
            elide: Text.ElideRight
            maximumLineCount: 1
            color: root.highlighted ? Theme.night : "white"
        }
        QQC2.Label {
            Layout.fillWidth: true
            text: root.detail
            elide: Text.ElideRight
            font.pixelSize: 11
            color: root.highlighted ? Qt.rgba(Theme.night.r, Theme.night.g, Theme.night.b, 0.75) : "#9a93b0"
        }
    }

    // Made on first use: a menu per row would cost every visible row a popup at start-up.
    function openMenu(x, y) {
        const menu = menuComponent.createObject(root)
        menu.closed.connect(menu.destroy)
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
            QQC2.MenuItem {
                text: qsTr("Löschen …")
                Accessible.name: text
                palette.windowText: "#ff6b6b"
                onTriggered: root.deleteRequested()
            }
        }
    }
}

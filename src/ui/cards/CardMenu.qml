pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import Velamora

// The context menu of a card on the reading screen, over the whole card: a right click, or a long press on a touch
// screen, opens it.
Item {
    id: root

    required property int cardNumber

    objectName: "cardMenuArea"

    signal filterRequested(int card)

    // Made on first use, like the sidebar rows' menus: most cards never open one.
    function openMenu(x, y) {
        const menu = menuComponent.createObject(root) as QQC2.Menu
        menu.closed.connect(menu.destroy)
        menu.popup(root, x, y)
        return menu
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => root.openMenu(eventPoint.position.x, eventPoint.position.y)
    }
    TapHandler {
        acceptedDevices: PointerDevice.TouchScreen
        onLongPressed: root.openMenu(point.position.x, point.position.y)
    }

    Component {
        id: menuComponent
        QQC2.Menu {
            objectName: "cardMenu"
            QQC2.MenuItem {
                objectName: "withThisCard"
                text: qsTr("Legungen mit dieser Karte")
                Accessible.name: text
                onTriggered: root.filterRequested(root.cardNumber)
            }
        }
    }
}

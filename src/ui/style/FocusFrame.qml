import QtQuick
import Velamora

// The keyboard focus, drawn as a gold frame just outside the item it surrounds. Put it inside the item and bind
// `shown` to the item's visualFocus (buttons, rows, cards) or activeFocus (fields).
Rectangle {
    property bool shown: false
    property real inset: -3

    anchors.fill: parent
    anchors.margins: inset
    visible: shown
    color: "transparent"
    radius: 8
    border.color: Theme.gold
    border.width: 2
    z: 100
}

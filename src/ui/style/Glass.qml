import QtQuick
import QtQuick.Layouts
import Velamora

// The translucent panel around a section of a screen, as wide as its place allows. The content is laid out in a
// column: a layout inside stretches to the panel's width, other items keep their own width at the leading edge, and
// the panel is as high as its content wants to be.
Rectangle {
    id: root

    default property alias content: column.data

    Layout.fillWidth: true
    implicitWidth: column.implicitWidth + 2 * padding
    implicitHeight: column.implicitHeight + 2 * padding
    color: Qt.rgba(1, 1, 1, 0.05)
    radius: 18
    // Qt Quick draws a Rectangle's border inside its bounds.
    border.color: Qt.rgba(1, 1, 1, 0.1)
    border.width: 1

    readonly property int padding: 22

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: root.padding
        spacing: 0
    }
}

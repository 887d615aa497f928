import QtQuick

// A translucent panel around its content. (Placeholder.)
Rectangle {
    default property alias content: inner.data
    implicitHeight: inner.childrenRect.height + 44
    color: Qt.rgba(1, 1, 1, 0.05)
    radius: 18
    border.color: Qt.rgba(1, 1, 1, 0.1)
    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: 22
    }
}

import QtQuick
import QtQuick.Controls as QQC2
import Velamora

// Stands in for the reading screen: the selected reading's title.
Item {
    id: root

    required property var reading
    property bool isNew: false
    property Journal journal
    property Interpreter interpreter

    signal selectRequested(string id)
    signal followUpRequested()
    signal settingsRequested()

    implicitHeight: label.implicitHeight

    QQC2.Label {
        id: label
        width: parent.width
        text: root.reading ? root.reading.title : ""
        color: "#d4af37"
        font.pixelSize: 28
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}

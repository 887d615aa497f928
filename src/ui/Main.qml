import QtQuick
import QtQuick.Controls as QQC2

QQC2.ApplicationWindow {
    id: root

    required property QtObject journal

    title: "Velamora"
    width: 1180
    height: 900
    minimumWidth: 900
    minimumHeight: 640
    visible: true
    color: "#0d0b1e"

    QQC2.Label {
        anchors.centerIn: parent
        text: root.journal.error !== "" ? root.journal.error : qsTr("Meine Legungen")
        color: root.journal.error !== "" ? "orange" : "#d9b45a"
        font.pixelSize: 22
        width: Math.min(parent.width - 80, 720)
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// The follow-ups of a reading and the way to lay another one.
Glass {
    id: root

    // The follow-ups, oldest first, as `reading` values.
    required property var followUps

    signal selectRequested(string id)
    signal followUpRequested()

    ColumnLayout {
        width: parent.width
        spacing: 12

        QQC2.Label {
            textFormat: Text.PlainText
            text: qsTr("Vertiefen")
            font: Theme.heading(20)
            color: Theme.gold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        QQC2.Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: qsTr("Ist etwas unklar oder möchtest du einen Aspekt genauer ansehen? Lege neue Karten dazu, die KI kennt diese Legung dann schon.")
            font: Theme.text(13)
            color: Qt.rgba(1, 1, 1, 0.7)
            wrapMode: Text.Wrap
            Accessible.name: text
        }
        Repeater {
            model: root.followUps
            delegate: LinkButton {
                required property var modelData
                objectName: "followUpLink"
                text: "↳ " + modelData.displayTitle
                Accessible.name: modelData.displayTitle
                onClicked: root.selectRequested(modelData.readingID)
            }
        }
        SecondaryButton {
            objectName: "followUpButton"
            text: qsTr("Vertiefende Legung")
            iconSource: "qrc:/qt/qml/Velamora/icons/plus.svg"
            onClicked: root.followUpRequested()
        }
    }
}

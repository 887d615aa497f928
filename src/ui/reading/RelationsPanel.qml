pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// The relations of the card in focus in words, one line each ("Rösselsprung: Der Fuchs, Die Lilien"), then the
// spread's fixed groups.
Glass {
    id: root

    required property SpreadLayout layout

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8

        QQC2.Label {
            textFormat: Text.PlainText
            objectName: "relationsHeading"
            text: qsTr("Beziehungen")
            font: Theme.heading(20)
            color: Theme.gold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        QQC2.Label {
            textFormat: Text.PlainText
            objectName: "focusLine"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: qsTr("Im Blick: %1").arg(root.layout.focusName)
            font: Theme.text(14, Font.DemiBold)
            color: "white"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        QQC2.Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: root.layout.tableau
                  ? qsTr("Wähle eine Karte, um ihre Beziehungen zu sehen; Escape kehrt zur Personenkarte zurück.")
                  : qsTr("Wähle eine Karte, um ihre Beziehungen zu sehen; Escape kehrt zur Mitte zurück.")
            font: Theme.text(12)
            color: Theme.muted
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        // Changed in place: a focus change replaces the words of the lines that differ and keeps their items.
        Repeater {
            model: root.layout.relations

            QQC2.Label {
                required property string line
                required property int index
                objectName: "relation" + index
                textFormat: Text.PlainText
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: line
                font: Theme.text(13)
                color: Qt.rgba(1, 1, 1, 0.88)
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}

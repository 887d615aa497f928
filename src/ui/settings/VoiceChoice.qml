import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// "Stimme": the voice that reads interpretations and answers aloud, among those of the app's language; or, where no
// speech engine is available, why reading aloud is missing.
ColumnLayout {
    id: root

    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        QQC2.Label {
            textFormat: Text.PlainText
            Layout.preferredWidth: 110
            text: qsTr("Stimme")
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
        QQC2.ComboBox {
            id: voicePicker
            objectName: "voicePicker"
            Layout.fillWidth: true
            enabled: ReadAloud.available
            // The engine's own choice first; voice names are the engine's and stay as they are.
            model: ReadAloud.voiceChoices
            currentIndex: ReadAloud.voiceChoice
            Accessible.name: qsTr("Stimme")
            onActivated: index => ReadAloud.voiceChoice = index
        }
    }
    QQC2.Label {
        objectName: "voiceNote"
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: ReadAloud.available ? qsTr("Liest Deutungen und Antworten vor („Vorlesen“).")
                                  : qsTr("Vorlesen ist nicht verfügbar. %1").arg(ReadAloud.unavailableReason)
        font.pixelSize: Theme.px(11)
        color: ReadAloud.available ? Theme.muted : Theme.warning
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}

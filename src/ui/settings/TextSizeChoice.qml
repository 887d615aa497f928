import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// "Textgröße": how large all text of the app is drawn, the same choice as Ctrl++, Ctrl+- and Ctrl+0.
ColumnLayout {
    id: root

    spacing: 8

    QQC2.Label {
        textFormat: Text.PlainText
        text: qsTr("Textgröße")
        font.bold: true
        color: Theme.hint
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Glass {
        Layout.fillWidth: true

        ColumnLayout {
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                QQC2.Label {
                    textFormat: Text.PlainText
                    Layout.preferredWidth: 110
                    text: qsTr("Textgröße")
                    wrapMode: Text.Wrap
                    Accessible.ignored: true
                }
                QQC2.ComboBox {
                    objectName: "textSizePicker"
                    Layout.fillWidth: true
                    model: AppSettings.textScaleLabels
                    currentIndex: AppSettings.textScaleIndex
                    Accessible.name: qsTr("Textgröße")
                    onActivated: index => AppSettings.textScaleIndex = index
                }
            }
            QQC2.Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: qsTr("Auch mit Strg + Plus, Strg + Minus und Strg + 0.")
                font.pixelSize: Theme.px(11)
                color: Theme.muted
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}

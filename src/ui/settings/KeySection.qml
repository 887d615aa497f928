pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// One cloud provider's key and model. The key field is never filled from the keychain, and a saved key leaves no
// trace in it: a stored key can only be replaced or deleted.
ColumnLayout {
    id: root

    // A cloud provider: ProviderKind.Claude or ProviderKind.Gemini.
    required property int provider
    readonly property ProviderKey backend: providerKey
    // Where the key is written; null for the system keychain.
    property KeyStore keyStore: null

    spacing: 8

    // The section is shown: is there a key now? The keychain answers later; the placeholder follows.
    function refresh() {
        providerKey.refresh()
    }

    // The window goes away: nothing typed stays behind.
    function forget() {
        // Setting the text, unlike clear(), also drops the field's undo history.
        keyField.text = ""
    }

    ProviderKey {
        id: providerKey
        provider: root.provider
        keyStore: root.keyStore
        // Stored or deleted: the text has done its job.
        onSaved: root.forget()
    }

    QQC2.Label {
        textFormat: Text.PlainText
        text: providerKey.title
        font.bold: true
        color: Theme.hint
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Glass {
        Layout.fillWidth: true

        ColumnLayout {
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                // Read out, unlike the other field labels: Qt gives a masked field no accessible name of its own,
                // only its placeholder as the description, so this label is what names the field.
                QQC2.Label {
                    textFormat: Text.PlainText
                    Layout.preferredWidth: 110
                    text: qsTr("API-Schlüssel")
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                QQC2.TextField {
                    id: keyField
                    objectName: "keyField"
                    Layout.fillWidth: true
                    placeholderTextColor: Theme.muted
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhHiddenText | Qt.ImhNoPredictiveText
                                      | Qt.ImhNoAutoUppercase
                    placeholderText: providerKey.stored ? qsTr("Gespeichert, zum Ersetzen neu eingeben")
                                                        : qsTr("Schlüssel einfügen")
                    Accessible.name: qsTr("API-Schlüssel")
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                QQC2.Label {
                    textFormat: Text.PlainText
                    Layout.preferredWidth: 110
                    text: qsTr("Modell")
                    Accessible.ignored: true
                }
                QQC2.TextField {
                    objectName: "modelField"
                    Layout.fillWidth: true
                    text: providerKey.model
                    placeholderText: providerKey.defaultModel
                    placeholderTextColor: Theme.muted
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    Accessible.name: qsTr("Modell")
                    onTextEdited: providerKey.model = text
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                SecondaryButton {
                    objectName: "saveKey"
                    text: qsTr("Speichern")
                    // Blanks alone are a valid save: they delete the stored key.
                    enabled: keyField.text.length > 0 && !providerKey.busy
                    onClicked: providerKey.save(keyField.text)
                }
                SecondaryButton {
                    objectName: "deleteKey"
                    visible: providerKey.stored
                    enabled: !providerKey.busy
                    text: qsTr("Schlüssel löschen")
                    destructive: true
                    onClicked: providerKey.remove()
                }
                Item {
                    Layout.fillWidth: true
                }
            }

            ErrorText {
                objectName: "keyError"
                Layout.fillWidth: true
                visible: providerKey.error !== ""
                text: providerKey.error
            }
        }
    }
}

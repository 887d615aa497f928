pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// A friendly word where no model can interpret yet: no local model server answers, or the cloud provider has no key.
// It offers the two ways to one, and says nothing while a model is there or the check still runs.
ColumnLayout {
    id: root

    // The provider the reading screen asks, a ProviderKind.
    required property int provider
    // Where the models are reached: its configuration.
    property Interpreter interpreter: null

    signal setupRequested()
    signal settingsRequested()

    readonly property bool isLocal: provider === ProviderKind.Local
    // No model to ask, as far as the last check knows.
    readonly property bool missing: isLocal ? checked && !localModels.searching && localModels.models.length === 0
                                            : checked && !key.busy && !key.stored
    property bool checked: false
    // The check runs.
    readonly property bool checking: isLocal ? localModels.searching : key.busy

    visible: missing
    spacing: 10

    LocalModelChoice {
        id: localModels
        settings: AppSettings
        interpreter: root.interpreter
    }
    ProviderKey {
        id: key
        provider: root.provider
    }

    function check() {
        if (isLocal) {
            localModels.search()
            checked = true
        } else {
            key.refresh()
            checked = true
        }
    }
    Component.onCompleted: check()
    onProviderChanged: check()

    QQC2.Label {
        textFormat: Text.PlainText
        objectName: "modelHintText"
        Layout.fillWidth: true
        text: qsTr("Noch ist keine KI eingerichtet, die deine Karten deutet. Die Bedeutungen der Karten helfen dir auch ohne sie; für eine Deutung richte ein lokales Modell ein oder trage einen Schlüssel ein.")
        color: Theme.hint
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    RowLayout {
        spacing: 10
        SecondaryButton {
            objectName: "hintSetupButton"
            text: "✦ " + qsTr("Lokales Modell einrichten")
            Accessible.name: qsTr("Lokales Modell einrichten")
            onClicked: root.setupRequested()
        }
        SecondaryButton {
            objectName: "hintKeyButton"
            text: qsTr("Schlüssel eintragen")
            onClicked: root.settingsRequested()
        }
    }
}

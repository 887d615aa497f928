pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// The assistant that leads to a local model, as a modal sheet centred over the window it is declared in:
// `SetupView { id: setup }`, then `setup.open()`; `closed()` follows however it was closed. While it is open it
// checks every few seconds for a model; closing it ends the checks and cancels a running download.
QQC2.Popup {
    id: root

    // The assistant's state, for whoever wants to know what the sheet shows.
    readonly property SetupController controller: setupController
    // Where the models are reached: its configuration.
    property Interpreter interpreter: null

    parent: QQC2.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(480, parent ? parent.width - 24 : 480)
    padding: 28
    modal: true
    focus: true
    closePolicy: QQC2.Popup.CloseOnEscape

    // Over whichever window it is shown, in the colours of the app.
    palette.window: Theme.sheet
    palette.windowText: "white"
    palette.base: Theme.field
    palette.text: "white"
    palette.button: Theme.buttonFace
    palette.buttonText: "white"
    palette.highlight: Theme.gold
    palette.highlightedText: Theme.night
    palette.mid: Theme.bevelMid
    palette.dark: Theme.bevelDark
    palette.light: Theme.bevelLight
    palette.disabled.buttonText: Theme.disabledText
    palette.disabled.windowText: Theme.disabledText
    palette.disabled.text: Theme.disabledText

    QQC2.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    onAboutToShow: setupController.start()
    onAboutToHide: setupController.stop()

    background: Rectangle {
        color: Theme.sheet
        radius: 14
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }

    SetupController {
        id: setupController
        interpreter: root.interpreter
    }

    contentItem: ColumnLayout {
        spacing: 18
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Lokales Modell einrichten")

        QQC2.Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: qsTr("Lokales Modell einrichten")
            font: Theme.heading(22)
            color: Theme.gold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        QQC2.Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: Qt.platform.os === "osx"
                  ? qsTr("Ein lokales Modell deutet deine Karten direkt auf diesem Mac, ohne Konto und ohne Internet.")
                  : qsTr("Ein lokales Modell deutet deine Karten direkt auf diesem Computer, ohne Konto und ohne Internet.")
            color: Theme.muted
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        QQC2.BusyIndicator {
            objectName: "setupSpinner"
            visible: setupController.stage === SetupController.Searching
            running: visible
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            Accessible.name: qsTr("Suche läuft …")
        }

        ColumnLayout {
            objectName: "noServerSteps"
            Layout.fillWidth: true
            visible: setupController.stage === SetupController.NoServer
            spacing: 12

            QQC2.Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: qsTr("1. Lade Ollama, ein kostenloses Programm für lokale Modelle, und öffne es.")
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            SecondaryButton {
                objectName: "openWebsite"
                text: qsTr("Ollama-Website öffnen")
                iconSource: "qrc:/qt/qml/Velamora/icons/arrow-up-forward.svg"
                onClicked: setupController.openDownloadPage()
            }
            QQC2.Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: qsTr("2. Lass dieses Fenster offen. Sobald Ollama läuft, geht es hier weiter.")
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        ColumnLayout {
            objectName: "noModelSteps"
            Layout.fillWidth: true
            visible: setupController.stage === SetupController.NoModel
            spacing: 12

            QQC2.Label {
                textFormat: Text.PlainText
                objectName: "offer"
                Layout.fillWidth: true
                text: Qt.platform.os === "osx"
                      ? qsTr("Für diesen Mac empfohlen: %1, etwa %2 GB").arg(setupController.offerModel)
                        .arg(setupController.offerGigabytes)
                      : qsTr("Für diesen Computer empfohlen: %1, etwa %2 GB").arg(setupController.offerModel)
                        .arg(setupController.offerGigabytes)
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            QQC2.ProgressBar {
                objectName: "downloadProgress"
                Layout.fillWidth: true
                visible: setupController.downloading
                from: 0
                to: 1
                // Nothing to show before the daemon's first report.
                indeterminate: !setupController.hasProgress
                value: setupController.progress
                Accessible.name: qsTr("Modell herunterladen")
            }
            SecondaryButton {
                objectName: "download"
                visible: !setupController.downloading
                text: qsTr("Modell herunterladen")
                iconSource: "qrc:/qt/qml/Velamora/icons/arrow-down-circle.svg"
                onClicked: setupController.download()
            }
        }

        RowLayout {
            objectName: "ready"
            visible: setupController.stage === SetupController.Ready
            spacing: 8

            Image {
                source: "qrc:/qt/qml/Velamora/icons/checkmark-circle.svg"
                sourceSize.width: 18
                sourceSize.height: 18
                Accessible.ignored: true
            }
            QQC2.Label {
                textFormat: Text.PlainText
                objectName: "readyLabel"
                text: qsTr("Bereit: %1").arg(setupController.readyLabel)
                color: Theme.success
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        ErrorText {
            objectName: "setupError"
            Layout.fillWidth: true
            visible: setupController.error !== ""
            text: setupController.error
        }

        RowLayout {
            Layout.fillWidth: true

            Item {
                Layout.fillWidth: true
            }
            SecondaryButton {
                objectName: "closeSetup"
                // Cancelling a download and closing the assistant are one action.
                text: setupController.downloading ? qsTr("Abbrechen") : qsTr("Schließen")
                onClicked: root.close()
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import QtQuick.Window
import Velamora

// The settings window's content: the language of the next start, the local model, and the cloud providers' keys and
// models. Every choice is stored at once; there is nothing to confirm or cancel.
QQC2.Pane {
    id: root

    // The window is hidden rather than closed, so each time it becomes visible counts as opening it.
    readonly property bool shown: Window.visibility !== Window.Hidden
    readonly property LocalModelChoice localModels: modelChoice
    // Where the models are reached: its configuration.
    property Interpreter interpreter: null
    // Where the key sections write keys; null for the system keychain.
    property KeyStore keyStore: null
    // The setup assistant is open over this window.
    property bool showSetup: false
    // The journal whose daily copies the user may look at; none hides that part.
    property Journal journal: null

    // The window's tasks have been started for the current showing.
    property bool appeared: false

    // A window of its own does not inherit the main window's colours.
    padding: 0
    background: null
    font.pointSize: Theme.controlPointSize
    palette.disabled.buttonText: Theme.disabledText
    palette.disabled.windowText: Theme.disabledText
    palette.disabled.text: Theme.disabledText

    function appear() {
        appeared = true
        claude.refresh()
        gemini.refresh()
        modelChoice.search()
    }

    function disappear() {
        appeared = false
        showSetup = false
        // The window's tasks end with it, and a typed but unsaved key does not wait in a hidden window.
        modelChoice.stop()
        claude.forget()
        gemini.forget()
    }

    function follow() {
        if (shown && !appeared)
            appear()
        else if (!shown && appeared)
            disappear()
    }

    onShownChanged: follow()
    Component.onCompleted: {
        Theme.paintWindow(palette, Theme.sheet)
        follow()
    }

    onShowSetupChanged: {
        if (showSetup)
            setup.open()
        else
            setup.close()
    }

    LocalModelChoice {
        id: modelChoice
        settings: AppSettings
        interpreter: root.interpreter
    }

    QQC2.ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        Item {
            width: scroll.availableWidth
            implicitHeight: column.implicitHeight + 48

            ColumnLayout {
                id: column
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 8

                QQC2.Label {
                    textFormat: Text.PlainText
                    text: qsTr("Sprache")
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
                                text: qsTr("Sprache der App")
                                wrapMode: Text.Wrap
                                Accessible.ignored: true
                            }
                            QQC2.ComboBox {
                                id: languagePicker
                                objectName: "languagePicker"
                                Layout.fillWidth: true
                                textRole: "text"
                                valueRole: "value"
                                // The language names stay as they are in every language.
                                model: [{ text: qsTr("Wie im System"), value: "" },
                                    { text: "Deutsch", value: "de" },
                                    { text: "English", value: "en" }]
                                currentIndex: AppSettings.language === "en" ? 2 : AppSettings.language === "de" ? 1 : 0
                                Accessible.name: qsTr("Sprache der App")
                                onActivated: AppSettings.language = currentValue
                            }
                        }
                        QQC2.Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: qsTr("Gilt nach dem nächsten Start der App, auch für die Deutungen.")
                            font.pixelSize: Theme.px(11)
                            color: Theme.muted
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        VoiceChoice {
                            objectName: "voiceChoice"
                            Layout.fillWidth: true
                            Layout.topMargin: 6
                        }
                    }
                }

                TextSizeChoice {
                    Layout.fillWidth: true
                    Layout.topMargin: 14
                }

                QQC2.Label {
                    textFormat: Text.PlainText
                    Layout.topMargin: 14
                    text: qsTr("Lokales Modell")
                    font.bold: true
                    color: Theme.hint
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Glass {
                    Layout.fillWidth: true

                    ColumnLayout {
                        spacing: 10

                        QQC2.BusyIndicator {
                            objectName: "searchSpinner"
                            visible: modelChoice.searching
                            running: visible
                            Layout.preferredWidth: 28
                            Layout.preferredHeight: 28
                            Accessible.name: qsTr("Suche läuft …")
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            visible: !modelChoice.searching && modelChoice.models.length > 0
                            spacing: 12

                            QQC2.Label {
                                textFormat: Text.PlainText
                                Layout.preferredWidth: 110
                                text: qsTr("Modell")
                                Accessible.ignored: true
                            }
                            PlainComboBox {
                                id: modelPicker
                                objectName: "modelPicker"
                                Layout.fillWidth: true
                                textRole: "text"
                                valueRole: "value"
                                model: modelChoice.choices
                                currentIndex: modelChoice.choiceIndex
                                Accessible.name: qsTr("Modell")
                                onActivated: modelChoice.localModel = currentValue
                            }
                        }
                        QQC2.Label {
                            textFormat: Text.PlainText
                            objectName: "noServerHint"
                            Layout.fillWidth: true
                            visible: !modelChoice.searching && modelChoice.models.length === 0
                            text: qsTr("Kein lokaler Modell-Server gefunden. Unterstützt werden MLX, Ollama und LM Studio.")
                            color: Theme.muted
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        RowLayout {
                            spacing: 8

                            SecondaryButton {
                                objectName: "searchAgain"
                                text: qsTr("Erneut suchen")
                                enabled: !modelChoice.searching
                                onClicked: modelChoice.search()
                            }
                            SecondaryButton {
                                objectName: "openSetup"
                                text: qsTr("Einrichten …")
                                onClicked: root.showSetup = true
                            }
                        }
                    }
                }

                KeySection {
                    id: claude
                    objectName: "claudeSection"
                    Layout.fillWidth: true
                    Layout.topMargin: 14
                    provider: ProviderKind.Claude
                    keyStore: root.keyStore
                }

                KeySection {
                    id: gemini
                    objectName: "geminiSection"
                    Layout.fillWidth: true
                    Layout.topMargin: 14
                    provider: ProviderKind.Gemini
                    keyStore: root.keyStore
                }

                QQC2.Label {
                    textFormat: Text.PlainText
                    Layout.topMargin: 14
                    text: qsTr("Eigene Bedeutungen")
                    font.bold: true
                    color: Theme.hint
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                QQC2.CheckBox {
                    objectName: "shareOwnMeanings"
                    text: qsTr("Meine Bedeutungen an die KI geben")
                    checked: AppSettings.shareOwnMeanings
                    Accessible.name: text
                    Accessible.description: ownMeaningsNote.text
                    onToggled: AppSettings.shareOwnMeanings = checked
                }
                QQC2.Label {
                    id: ownMeaningsNote
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: qsTr("Deine eigenen Worte zu den Karten einer Legung gehen mit in die Anfrage an die KI und in den kopierten Prompt, damit sie in deiner Tradition liest.")
                    font.pixelSize: Theme.px(11)
                    color: Theme.muted
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                QQC2.Label {
                    textFormat: Text.PlainText
                    Layout.topMargin: 14
                    visible: root.journal !== null
                    text: qsTr("Tagebuch")
                    font.bold: true
                    color: "#c9c2dc"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                SecondaryButton {
                    objectName: "showBackups"
                    visible: root.journal !== null
                    text: qsTr("Sicherungen im Dateimanager zeigen")
                    onClicked: Qt.openUrlExternally(root.journal.backupFolderUrl())
                }

                QQC2.Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.topMargin: 14
                    text: Qt.platform.os === "osx"
                          ? qsTr("Schlüssel liegen nur im Schlüsselbund dieses Macs. Bei Claude und Gemini werden Thema, Karten, Deutungen und Gespräche an den jeweiligen Anbieter gesendet, beim lokalen Modell bleibt alles auf deinem Mac.")
                          : qsTr("Schlüssel liegen nur im Schlüsselbund dieses Computers. Bei Claude und Gemini werden Thema, Karten, Deutungen und Gespräche an den jeweiligen Anbieter gesendet, beim lokalen Modell bleibt alles auf deinem Computer.")
                    font.pixelSize: Theme.px(11)
                    color: Theme.muted
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }

    SetupView {
        id: setup
        objectName: "setupSheet"
        interpreter: root.interpreter
        onClosed: {
            root.showSetup = false
            // The assistant may have brought a model; not for a window that is going away.
            if (root.shown)
                modelChoice.search()
        }
    }
}

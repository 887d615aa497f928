pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// One reading: its cards turning face up, the calculation, the interpretation with its conversation, and the
// follow-ups. The main window builds a fresh screen per reading, so all view state here starts anew.
ColumnLayout {
    id: root

    required property string readingID
    property bool isNew: false
    required property Journal journal
    required property Interpreter interpreter
    // Exports of this reading; the window hands in the one that shows their progress.
    required property JournalTransfer transfer

    signal selectRequested(string id)
    signal followUpRequested()
    signal settingsRequested()
    // The sidebar is to list the readings holding this card.
    signal cardFilterRequested(int card)
    // The card lexicon is to show this card's page.
    signal lexiconRequested(int card)

    // Face-up flags: the three drawn cards, the quintessence, the deeper root.
    property var faceUp: [!isNew, !isNew, !isNew, !isNew, !isNew]
    property bool showMath: false
    property bool copied: false
    property bool interpretationCopied: false
    property bool showSetup: false
    property int provider: AppSettings.provider

    // The reading as the journal holds it now, and what the screen shows around it.
    readonly property var reading: readingController.reading
    readonly property bool isRunning: interpreter.runningID === readingID && !interpreter.answering
    readonly property bool isAnswering: interpreter.runningID === readingID && interpreter.answering
    // A run stopped for the length of its answer leaves what arrived on show, in place of anything stored.
    readonly property bool isCut: interpreter.cutID === readingID && interpreter.cutQuestion === ""
    readonly property bool isCutAnswer: interpreter.cutID === readingID && interpreter.cutQuestion !== ""
    readonly property bool hasShownText: isRunning || isCut ? interpreter.hasText
                                                            : (reading ? reading.interpretation !== "" : false)
    readonly property string errorText: interpreter.errors[readingID] ?? ""
    readonly property string undrawnText: readingController.undrawnWarning
    readonly property var baseReading: readingController.baseReading

    spacing: 26
    // The earlier provider's failure says nothing about the new one.
    onProviderChanged: {
        AppSettings.provider = provider
        interpreter.clearErrors()
    }

    ReadingController {
        id: readingController
        journal: root.journal
        readingID: root.readingID
    }

    function turnUp(index) {
        const flags = Array.from(faceUp)
        flags[index] = true
        faceUp = flags
    }

    // The reveal: each face-down card 0.7 seconds after the previous turn; cards already up are skipped.
    property int revealIndex: 0
    function advanceReveal() {
        while (revealIndex < 5 && faceUp[revealIndex])
            ++revealIndex
        if (revealIndex < 5)
            revealTimer.start()
    }
    Timer {
        id: revealTimer
        interval: 700
        onTriggered: {
            root.turnUp(root.revealIndex)
            ++root.revealIndex
            root.advanceReveal()
        }
    }
    Component.onCompleted: advanceReveal()

    // What the window holds in place on screen while an answer streams in: the row with the run's "Abbrechen".
    // An answer stopped for its length: the sentence that says so, at the end of what stays on show.
    readonly property Item runControls: isRunning ? actionRow : isAnswering ? conversation.inputRow
                                      : isCut ? interpretationText.cutNoteItem
                                      : isCutAnswer ? conversation.cutNote : null

    function copyPrompt() {
        readingController.copyPrompt()
        copied = true
        copyReset.createObject(root, { flag: "copied" })
    }
    // The stored interpretation exactly as the model wrote it, Markdown and all.
    function copyInterpretation() {
        Clipboard.copy(reading.interpretation)
        interpretationCopied = true
        copyReset.createObject(root, { flag: "interpretationCopied" })
    }
    Component {
        id: copyReset
        // Every click gets its own reset, none is cancelled.
        Timer {
            property string flag
            interval: 2000
            running: true
            // Named one by one: Qt 6.4's compiled bindings lose a write to a property looked up by its name.
            onTriggered: {
                if (flag === "copied")
                    root.copied = false
                else if (flag === "interpretationCopied")
                    root.interpretationCopied = false
                destroy()
            }
        }
    }

    // Header
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6

        LinkButton {
            objectName: "baseLink"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: parent.width
            visible: root.baseReading !== undefined
            text: "↰ " + qsTr("Vertiefung zu „%1“").arg(root.baseReading ? root.baseReading.displayTitle : "")
            Accessible.name: qsTr("Vertiefung zu „%1“").arg(root.baseReading ? root.baseReading.displayTitle : "")
            onClicked: root.selectRequested(root.baseReading.readingID)
        }

        TextEdit {
            objectName: "title"
            Layout.fillWidth: true
            text: root.reading ? root.reading.displayTitle : ""
            font: Theme.heading(26)
            color: Theme.gold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        QQC2.Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: readingController.dateLine
            font: Theme.text(12)
            color: Qt.rgba(1, 1, 1, 0.6)
            Accessible.name: text
        }

        ExportMenu {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 4
            reading: root.reading
            transfer: root.transfer
        }
    }

    // The drawn cards in one row, the quintessence and the deeper root in the next; a larger spread lays its own.
    Repeater {
        model: spreadGrid.laid ? [] : readingController.cardRows
        delegate: Row {
            id: slotRow
            required property var modelData
            required property int index
            Layout.alignment: Qt.AlignHCenter
            spacing: 20
            Repeater {
                model: slotRow.modelData
                delegate: CardSlot {
                    required property var modelData
                    required property int index
                    readonly property int place: slotRow.index * 3 + index
                    objectName: "card" + place
                    visible: modelData.shown
                    title: modelData.title
                    number: modelData.card
                    faceUp: root.faceUp[place]
                    onTurnUp: root.turnUp(place)
                    onCardFilterRequested: card => root.cardFilterRequested(card)
                }
            }
        }
    }

    SpreadGrid {
        id: spreadGrid
        objectName: "spreadGrid"
        Layout.fillWidth: true
        visible: spreadGrid.laid
        reading: root.reading
        isNew: root.isNew
        onCardFilterRequested: card => root.cardFilterRequested(card)
    }

    RelationsPanel {
        objectName: "relationsPanel"
        visible: spreadGrid.laid
        layout: spreadGrid.layout
    }

    // Open for a daily card, and where no model can interpret: then the meanings are what the screen has to say.
    MeaningsSection {
        id: meanings
        objectName: "meanings"
        Layout.fillWidth: true
        reading: root.reading
        ownMeanings: root.journal.ownMeanings
        openByDefault: root.reading !== undefined
                       && (root.reading.isDailyCard || (root.reading.interpretation === "" && modelHint.missing))
        onCardChosen: card => root.lexiconRequested(card)
    }

    // Machine room
    Glass {
        Layout.fillWidth: true

        ColumnLayout {
            width: parent.width
            spacing: 0

            QQC2.AbstractButton {
                id: mathToggle
                objectName: "mathToggle"
                Layout.fillWidth: true
                implicitHeight: mathLabel.implicitHeight
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Maschinenraum")
                Accessible.onPressAction: clicked()
                onClicked: root.showMath = !root.showMath
                FocusFrame {
                    shown: mathToggle.visualFocus
                }
                // Named parts of our own content: no style has one to replace, so deferring it gains nothing.
                contentItem: RowLayout { // qmllint disable deferred-property-id
                    QQC2.Label {
                        id: mathLabel
                        textFormat: Text.PlainText
                        text: (root.showMath ? "▾ " : "▸ ") + "⚙ " + qsTr("Maschinenraum")
                        font: Theme.heading(17)
                        color: Theme.gold
                    }
                }
            }

            ColumnLayout {
                objectName: "steps"
                Layout.fillWidth: true
                Layout.topMargin: 12
                visible: root.showMath
                spacing: 8
                Repeater {
                    model: root.reading ? root.reading.steps : []
                    delegate: TextEdit {
                        required property string modelData
                        Layout.fillWidth: true
                        text: modelData
                        font.family: "monospace"
                        font.pixelSize: Theme.px(12)
                        color: Qt.rgba(1, 1, 1, 0.85)
                        wrapMode: Text.Wrap
                        readOnly: true
                        selectByMouse: true
                        textFormat: TextEdit.PlainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
        }
    }

    // Interpretation
    Glass {
        Layout.fillWidth: true

        ColumnLayout {
            width: parent.width
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                QQC2.Label {
                    textFormat: Text.PlainText
                    text: qsTr("Deutung")
                    font: Theme.heading(20)
                    color: Theme.gold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Item { Layout.fillWidth: true }
                QQC2.ComboBox {
                    id: providerPicker
                    objectName: "providerPicker"
                    model: AppSettings.providers
                    textRole: "label"
                    valueRole: "kind"
                    implicitContentWidthPolicy: QQC2.ComboBox.WidestText
                    Accessible.name: qsTr("KI")
                    Component.onCompleted: currentIndex = indexOfValue(root.provider)
                    onActivated: root.provider = currentValue
                }
                QQC2.ToolButton {
                    objectName: "settingsButton"
                    text: "⚙"
                    font.pixelSize: Theme.px(18)
                    QQC2.ToolTip.visible: hovered
                    QQC2.ToolTip.text: qsTr("Einstellungen")
                    Accessible.name: qsTr("Einstellungen")
                    Accessible.onPressAction: clicked()
                    onClicked: root.settingsRequested()
                }
            }

            InterpretationText {
                id: interpretationText
                objectName: "interpretation"
                Layout.fillWidth: true
                visible: root.hasShownText
                stored: root.reading ? root.reading.interpretation : ""
                streaming: root.isRunning || root.isCut
                interpreter: root.interpreter
                cutNote: root.isCut ? root.errorText : ""
            }
            SourceLine {
                objectName: "sourceLine"
                Layout.fillWidth: true
                line: root.reading && !root.isRunning && !root.isCut ? root.reading.sourceLine : ""
            }
            VersionSwitcher {
                objectName: "versionSwitcher"
                journal: root.journal
                readingID: root.readingID
                reading: root.reading
                locked: root.interpreter.running
            }
            PaceLine {
                objectName: "paceLine"
                interpreter: root.interpreter
                active: root.isRunning
            }

            RowLayout {
                objectName: "reading"
                visible: !root.hasShownText && root.isRunning
                spacing: 10
                QQC2.BusyIndicator {
                    running: parent.visible
                    implicitWidth: 24
                    implicitHeight: 24
                }
                QQC2.Label {
                    textFormat: Text.PlainText
                    text: qsTr("Die Karten werden gelesen …")
                    color: Qt.rgba(1, 1, 1, 0.7)
                    Accessible.name: text
                }
            }

            QQC2.Label {
                textFormat: Text.PlainText
                objectName: "undrawnWarning"
                Layout.fillWidth: true
                visible: !root.isRunning && root.undrawnText !== ""
                text: "⚠ " + root.undrawnText
                font.pixelSize: Theme.px(13)
                color: Theme.warning
                wrapMode: Text.Wrap
                Accessible.name: root.undrawnText
            }

            ErrorText {
                objectName: "errorLine"
                Layout.fillWidth: true
                visible: root.reading && root.reading.interpretation === "" && !root.isCut && root.errorText !== ""
                text: root.errorText
            }

            SecondaryButton {
                objectName: "setupButton"
                visible: root.provider === ProviderKind.Local && root.errorText !== ""
                text: "✦ " + qsTr("Lokales Modell einrichten")
                Accessible.name: qsTr("Lokales Modell einrichten")
                onClicked: root.showSetup = true
            }

            // Where no model answers yet and nothing was asked, a way to one rather than a failure.
            ModelHint {
                id: modelHint
                objectName: "modelHint"
                Layout.fillWidth: true
                provider: root.provider
                interpreter: root.interpreter
                visible: missing && !root.hasShownText && !root.isRunning && root.errorText === ""
                onSetupRequested: root.showSetup = true
                onSettingsRequested: root.settingsRequested()
            }

            RowLayout {
                id: actionRow
                objectName: "actionRow"
                Layout.fillWidth: true
                spacing: 10

                SecondaryButton {
                    objectName: "cancelButton"
                    visible: root.isRunning
                    text: qsTr("Abbrechen")
                    onClicked: root.interpreter.cancel()
                }
                GoldButton {
                    objectName: "interpretButton"
                    visible: !root.isRunning && root.reading !== undefined
                    enabled: !root.interpreter.running
                    text: root.reading && root.reading.interpretation === "" ? qsTr("Deutung erhalten")
                                                                             : qsTr("Neu deuten")
                    onClicked: root.interpreter.startReading(root.readingID, root.provider)
                }
                Item { Layout.fillWidth: true }
                ReadAloudButton {
                    objectName: "readAloudButton"
                    markdown: root.reading && !root.isRunning ? root.reading.interpretation : ""
                    key: "interpretation:" + root.readingID
                }
                SecondaryButton {
                    objectName: "copyInterpretationButton"
                    visible: root.reading && root.reading.interpretation !== ""
                    text: root.interpretationCopied ? qsTr("Kopiert") : qsTr("Deutung kopieren")
                    iconSource: root.interpretationCopied ? "qrc:/qt/qml/Velamora/icons/checkmark.svg"
                                                          : "qrc:/qt/qml/Velamora/icons/copy.svg"
                    onClicked: root.copyInterpretation()
                }
                SecondaryButton {
                    objectName: "copyButton"
                    text: root.copied ? qsTr("Kopiert") : qsTr("Deutungs-Prompt kopieren")
                    iconSource: root.copied ? "qrc:/qt/qml/Velamora/icons/checkmark.svg"
                                            : "qrc:/qt/qml/Velamora/icons/copy.svg"
                    onClicked: root.copyPrompt()
                }
            }
        }
    }

    ConversationSection {
        id: conversation
        Layout.fillWidth: true
        visible: root.reading && root.reading.interpretation !== ""
        interpreter: root.interpreter
        readingID: root.readingID
        provider: root.provider
        messages: root.reading ? root.reading.chatMessages : []
        answering: root.isAnswering
        cutAnswer: root.isCutAnswer
        errorText: root.errorText
    }

    NotesSection {
        objectName: "notes"
        Layout.fillWidth: true
        journal: root.journal
        readingID: root.readingID
        stored: root.reading ? root.reading.notes : ""
    }

    FollowUpSection {
        Layout.fillWidth: true
        followUps: readingController.followUps
        onSelectRequested: id => root.selectRequested(id)
        onFollowUpRequested: root.followUpRequested()
    }

    SetupView {
        id: setup
        objectName: "setupSheet"
        interpreter: root.interpreter
        onClosed: root.showSetup = false
    }
    onShowSetupChanged: if (showSetup) setup.open()
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// The conversation about a stored interpretation: the bubbles, the pending question with its growing answer, and
// the input row. Drafts live in the interpreter, so a half-written question survives switching readings.
Glass {
    id: root

    required property Interpreter interpreter
    required property string readingID
    // The provider chosen on the reading screen, a ProviderKind.
    required property int provider
    // The stored conversation, as the reading's chatMessages.
    required property var messages
    // A question about this reading is being answered, or its answer was stopped for its length.
    required property bool answering
    required property bool cutAnswer
    required property string errorText

    // A long conversation shows its latest messages and earlier ones on request: each message is a bubble of its
    // own, and thousands of them would hold the window for a minute.
    readonly property int messagePage: 100
    property int shownMessages: messagePage
    readonly property int hiddenMessages: Math.max(0, messages.length - shownMessages)
    onReadingIDChanged: shownMessages = messagePage

    readonly property string draft: interpreter.drafts[readingID] ?? ""
    readonly property bool canSend: !interpreter.running && draft.trim() !== ""
    // The row with "Abbrechen" that the window holds in place while an answer streams in above it.
    readonly property Item inputRow: inputRow
    // The sentence under an answer stopped for its length, which the window brings into view.
    readonly property Item cutNote: pendingAnswer.cutNoteItem

    function send() {
        if (!canSend)
            return
        interpreter.askAbout(draft, readingID, provider)
    }

    ColumnLayout {
        width: parent.width
        spacing: 14

        QQC2.Label {
            textFormat: Text.PlainText
            text: qsTr("Gespräch über die Deutung")
            font: Theme.heading(20)
            color: Theme.gold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        LinkButton {
            objectName: "earlierMessages"
            Layout.alignment: Qt.AlignHCenter
            visible: root.hiddenMessages > 0
            text: qsTr("Frühere Nachrichten zeigen (%1)").arg(root.hiddenMessages)
            Accessible.name: text
            onClicked: root.shownMessages += root.messagePage
        }

        Repeater {
            model: root.hiddenMessages > 0 ? root.messages.slice(root.hiddenMessages) : root.messages
            delegate: ChatBubble {
                required property var modelData
                required property int index
                objectName: "message" + (root.hiddenMessages + index)
                Layout.fillWidth: true
                fromUser: modelData.role === "user"
                text: modelData.text
                source: modelData.source ?? ""
                marksVersion: modelData.version ?? false
            }
        }

        ChatBubble {
            objectName: "pendingQuestion"
            Layout.fillWidth: true
            visible: root.answering || root.cutAnswer
            fromUser: true
            text: root.answering ? root.interpreter.question : root.interpreter.cutQuestion
        }
        ChatBubble {
            id: pendingAnswer
            objectName: "pendingAnswer"
            Layout.fillWidth: true
            visible: (root.answering || root.cutAnswer) && root.interpreter.hasText
            fromUser: false
            text: ""
            streaming: root.answering || root.cutAnswer
            interpreter: root.interpreter
            cutNote: root.cutAnswer ? root.errorText : ""
        }
        PaceLine {
            objectName: "answerPace"
            interpreter: root.interpreter
            active: root.answering
        }
        QQC2.BusyIndicator {
            objectName: "answerSpinner"
            visible: root.answering && !root.interpreter.hasText
            running: visible
            implicitWidth: 24
            implicitHeight: 24
        }

        ErrorText {
            objectName: "chatError"
            Layout.fillWidth: true
            visible: root.errorText !== "" && !root.cutAnswer
            text: root.errorText
        }

        RowLayout {
            id: inputRow
            Layout.fillWidth: true
            spacing: 10

            QQC2.ScrollView {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                Layout.preferredHeight: Math.min(field.implicitHeight, 6 * field.font.pixelSize * 1.3 + 20)
                background: Rectangle {
                    radius: 10
                    color: Qt.rgba(0, 0, 0, 0.25)
                    FocusFrame {
                        shown: field.activeFocus
                        inset: 0
                        radius: 10
                    }
                }

                QQC2.TextArea {
                    id: field
                    objectName: "questionField"
                    placeholderText: qsTr("Frage nach oder schlage eine andere Lesart vor")
                    font: Theme.text(14)
                    color: "white"
                    padding: 10
                    wrapMode: TextEdit.Wrap
                    background: null
                    Accessible.name: qsTr("Frage nach oder schlage eine andere Lesart vor")
                    // Kept in step with the interpreter both ways, without a binding that an edit could break.
                    onTextChanged: if (text !== root.draft) root.interpreter.setDraftFor(root.readingID, text)
                    Component.onCompleted: text = root.draft
                    Connections {
                        target: root.interpreter
                        function onDraftsChanged() {
                            if (field.text !== root.draft)
                                field.text = root.draft
                        }
                    }
                    // Return sends; Shift+Return starts a new line.
                    Keys.onReturnPressed: event => {
                        if (event.modifiers & Qt.ShiftModifier)
                            event.accepted = false
                        else
                            root.send()
                    }
                    Keys.onEnterPressed: root.send()
                    // A tab character has no place in a question; Tab moves on to "Senden".
                    Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                }
            }

            SecondaryButton {
                objectName: "cancelAnswer"
                Layout.alignment: Qt.AlignBottom
                visible: root.answering
                text: qsTr("Abbrechen")
                onClicked: root.interpreter.cancel()
            }
            GoldButton {
                objectName: "sendButton"
                Layout.alignment: Qt.AlignBottom
                visible: !root.answering
                enabled: root.canSend
                text: qsTr("Senden")
                onClicked: root.send()
            }
        }
    }
}

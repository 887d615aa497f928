pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// The form for a new reading, a fresh one or one that deepens `base`: a topic and a spread, then six spontaneous
// numbers (three cards only), cards drawn or dealt from the deck, or the reader's own cards. It stores nothing; the finished reading goes to whoever shows the form.
ColumnLayout {
    id: root

    enum Mode { Numbers, Deck, Own }

    // The reading being deepened (a `reading` value), or null for a fresh reading.
    property var base: null
    // The finished reading, already linked to the family of `base`.
    signal finished(var reading)

    // What the user typed lives as long as the form does, whatever happens to `base`.
    property string question: ""
    property int mode: NewReadingView.Numbers
    // A Spread.Kind; six numbers lay only three cards.
    property int spread: Spread.Three
    onSpreadChanged: if (spread !== Spread.Three && mode === NewReadingView.Numbers) mode = NewReadingView.Deck
    property var inputs: ["", "", "", "", "", ""]

    readonly property bool canLay: mode === NewReadingView.Numbers ? ReadingForm.allValid(inputs)
                                                                   : mode === NewReadingView.Own && ownCards !== null
                                                                     && ownCards.complete
    // Made when its mode is first chosen: 36 cards with their symbols are the costliest part of the form, and most
    // readings never use it.
    property OwnCardsView ownCards: null

    spacing: 24

    function setInput(index, text) {
        if (inputs[index] === text)
            return
        const next = inputs.slice()
        next[index] = text
        inputs = next
    }

    function layCards() {
        if (!canLay)
            return
        if (mode === NewReadingView.Own) {
            ownCards?.lay()
            return
        }
        const reading = ReadingForm.fromNumbers(inputs, question, base)
        if (reading !== undefined)
            finished(reading)
    }

    // Typing starts the topic: the owner calls this when the form comes up and on every "Neue Legung", which also
    // drops the note about a question cut short.
    function focusQuestion() {
        questionLimit.reset()
        questionField.forceActiveFocus()
    }

    function deliver(cards) {
        const reading = ReadingForm.fromSpread(spread, cards, question, base, spreadPicker.significator, false)
        if (reading !== undefined)
            finished(reading)
    }

    function deliverOwn(cards) {
        const reading = ReadingForm.fromSpread(spread, cards, question, base, spreadPicker.significator, true)
        if (reading !== undefined)
            finished(reading)
    }

    // The default action of the window. Text fields that take Return themselves handle it on their own.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.canLay && root.visible
        onActivated: root.layCards()
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8

        QQC2.Label {
            textFormat: Text.PlainText
            objectName: "title"
            Layout.alignment: Qt.AlignHCenter
            text: root.base ? qsTr("Vertiefende Legung") : qsTr("Velamora")
            font: Theme.heading(38)
            color: Theme.gold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        QQC2.Label {
            textFormat: Text.PlainText
            objectName: "subtitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.base ? qsTr("Was möchtest du zu „%1“ genauer wissen?").arg(root.base.displayTitle)
                            : qsTr("Was bewegt dich in diesem Augenblick?")
            font.pixelSize: Theme.px(15)
            color: Qt.rgba(1, 1, 1, 0.7)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Glass {
        Layout.fillWidth: true

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 18

            QQC2.ScrollView {
                id: questionScroll
                Layout.fillWidth: true
                // Grows with the text from two to five lines, then scrolls.
                Layout.preferredHeight: Math.min(Math.max(questionField.implicitHeight, questionField.linesHeight(2)),
                                                 questionField.linesHeight(5))
                background: Rectangle {
                    radius: 10
                    color: Qt.rgba(0, 0, 0, 0.25)
                }

                QQC2.TextArea {
                    id: questionField
                    objectName: "questionField"

                    function linesHeight(lines) {
                        return lines * questionMetrics.lineSpacing + topPadding + bottomPadding
                    }

                    text: root.question
                    onTextChanged: root.question = text
                    placeholderText: qsTr("Dein Thema oder deine Frage")
                    font: Theme.text(16)
                    color: "white"
                    placeholderTextColor: Theme.muted
                    padding: 12
                    wrapMode: TextEdit.Wrap
                    background: null
                    Accessible.name: placeholderText
                    Accessible.description: questionLimit.shortened ? questionHint.text : ""

                    TextLimit {
                        id: questionLimit
                        target: questionField
                        maximumLength: ReadingForm.longestQuestion
                    }

                    // Return lays the cards as everywhere else in the form; with a modifier it starts a new line.
                    Keys.onReturnPressed: event => questionField.returnPressed(event)
                    Keys.onEnterPressed: event => questionField.returnPressed(event)
                    function returnPressed(event) {
                        if (event.modifiers & (Qt.ShiftModifier | Qt.AltModifier | Qt.ControlModifier)) {
                            event.accepted = false
                            return
                        }
                        root.layCards()
                    }
                    // A tab character has no place in a topic; Tab moves on through the form.
                    Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)

                    FontMetrics {
                        id: questionMetrics
                        font: questionField.font
                    }
                }
            }

            QQC2.Label {
                id: questionHint
                textFormat: Text.PlainText
                objectName: "questionHint"
                Layout.fillWidth: true
                // Close under the field it speaks of.
                Layout.topMargin: -12
                visible: questionLimit.shortened
                wrapMode: Text.Wrap
                text: qsTr("Die Frage wurde auf 2000 Zeichen gekürzt.")
                font: Theme.text(12)
                color: Theme.muted
                // Read out as it appears: the cut happens where the user is not looking.
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }

            SpreadPicker {
                id: spreadPicker
                objectName: "spreadPicker"
                Layout.fillWidth: true
                onSpreadChanged: root.spread = spread
            }

            QQC2.TabBar {
                id: modeSwitch
                objectName: "modeSwitch"
                Layout.fillWidth: true
                currentIndex: root.mode
                onCurrentIndexChanged: root.mode = currentIndex
                // Its width comes from the form; the buttons share it among themselves.
                implicitWidth: 300
                spacing: 2
                padding: 2
                Accessible.name: qsTr("Art der Legung")
                background: Rectangle {
                    radius: 9
                    color: Qt.rgba(0, 0, 0, 0.25)
                }

                Repeater {
                    model: ReadingForm.formChoices()

                    QQC2.TabButton {
                        id: segment
                        required property string modelData
                        required property int index
                        objectName: "mode" + index
                        // Six numbers lay three cards only; hidden, it gives up its width to the others. The widths
                        // are set here, as the bar would share its width among hidden buttons too.
                        visible: index !== NewReadingView.Numbers || root.spread === Spread.Three
                        width: visible && modeSwitch ? (modeSwitch.availableWidth - (shown - 1) * modeSwitch.spacing) / shown : 0
                        readonly property int shown: root.spread === Spread.Three ? 3 : 2
                        // A single "&" would be taken as a mnemonic.
                        text: modelData.replace(/&/g, "&&")
                        font: Theme.text(13)
                        Accessible.name: modelData
                        Accessible.onPressAction: modeSwitch.setCurrentIndex(index)
                        // Text on gold is night, as on the gold button; white would be barely readable there.
                        contentItem: Text {
                            textFormat: Text.PlainText
                            objectName: "label"
                            // A plain text knows no mnemonics: the label as it is, with its single "&".
                            text: segment.modelData
                            font: segment.font
                            color: segment.checked ? Theme.night : "white"
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            Accessible.ignored: true
                        }
                        background: Rectangle {
                            implicitHeight: 30
                            radius: 7
                            color: segment.checked ? Theme.gold : (segment.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent")

                            FocusFrame {
                                shown: segment.visualFocus
                                radius: 9
                            }
                        }
                    }
                }
            }

            ColumnLayout {
                objectName: "numberForm"
                Layout.fillWidth: true
                visible: root.mode === NewReadingView.Numbers
                spacing: 16

                QQC2.Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: qsTr("Schreibe sechs Zahlen auf, die dir spontan in den Sinn kommen.")
                    font: Theme.text(13)
                    color: Qt.rgba(1, 1, 1, 0.7)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10

                    Repeater {
                        model: 6

                        QQC2.TextField {
                            id: field
                            required property int index
                            // Points at the field to correct, once it holds something that is no valid number.
                            readonly property bool wrong: ReadingForm.isWrongField(root.inputs[index])
                            objectName: "number" + index
                            Layout.fillWidth: true
                            Layout.preferredWidth: 60
                            Layout.alignment: Qt.AlignVCenter
                            text: root.inputs[index]
                            onTextChanged: root.setInput(index, text)
                            font: Theme.heading(20)
                            color: "white"
                            horizontalAlignment: TextInput.AlignHCenter
                            topPadding: 10
                            bottomPadding: 10
                            leftPadding: 4
                            rightPadding: 4
                            inputMethodHints: Qt.ImhFormattedNumbersOnly
                            Accessible.name: qsTr("Zahl %1").arg(index + 1)
                            Accessible.description: wrong ? qsTr("Bitte gib nur ganze Zahlen von 1 bis 999999999 ein.")
                                                           : ""
                            background: Rectangle {
                                radius: 10
                                color: Qt.rgba(0, 0, 0, 0.25)
                                border.width: field.wrong ? 2 : 1
                                border.color: field.wrong ? Theme.warning
                                                          : Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b,
                                                                    field.activeFocus ? 0.9 : 0.4)
                            }
                        }
                    }
                }

                QQC2.Label {
                    textFormat: Text.PlainText
                    objectName: "numbersMessage"
                    Layout.fillWidth: true
                    visible: ReadingForm.showsMessage(root.inputs)
                    wrapMode: Text.Wrap
                    text: qsTr("Bitte gib nur ganze Zahlen von 1 bis 999999999 ein.")
                    font: Theme.text(12)
                    color: Theme.warning
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                RowLayout {
                    Layout.fillWidth: true

                    SecondaryButton {
                        objectName: "randomButton"
                        text: qsTr("Zufällige Impulse")
                        iconSource: "qrc:/qt/qml/Velamora/icons/dice.svg"
                        onClicked: root.inputs = ReadingForm.randomImpulses()
                    }

                    Item {
                        Layout.fillWidth: true
                    }

                    GoldButton {
                        objectName: "layButton"
                        text: qsTr("Karten legen")
                        enabled: root.canLay
                        onClicked: root.layCards()
                    }
                }
            }
        }
    }

    // Its picks stay while the form does, as the typed numbers do.
    Repeater {
        model: root.mode === NewReadingView.Own || root.ownCards !== null ? 1 : 0

        OwnCardsView {
            objectName: "ownCards"
            Layout.fillWidth: true
            count: ReadingForm.cardCount(root.spread)
            visible: root.mode === NewReadingView.Own
            onChosen: cards => root.deliverOwn(cards)
        }

        onItemAdded: (index, item) => root.ownCards = item as OwnCardsView
    }

    // A fresh deck, with a fresh order, each time deck mode is entered.
    Repeater {
        model: root.mode === NewReadingView.Deck ? [root.spread] : []

        DeckView {
            objectName: "deck"
            Layout.fillWidth: true
            count: ReadingForm.cardCount(root.spread)
            dealsAll: ReadingForm.isTableau(root.spread)
            onDraw: cards => root.deliver(cards)
        }
    }
}

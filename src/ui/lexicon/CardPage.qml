pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// One card's page in the lexicon: the catalogue's number, symbol, name, keywords and short meaning, the traditional
// meaning, the card as a person, a time and a house, its playing card, and the user's own words, which are kept as
// they are typed. Headings and paragraphs in reading order, for screen readers.
ColumnLayout {
    id: root

    required property int number
    // Where the user's own words are kept; null shows no field for them.
    required property OwnMeanings ownMeanings

    signal previousRequested()
    signal nextRequested()
    signal listRequested()

    readonly property var card: Cards.card(number)
    readonly property var knowledge: Lexicon.knowledge(number)
    readonly property alias ownField: ownField

    spacing: 18

    // The field shows the words of the card on show; a change of card loads that card's.
    function loadOwnWords() {
        ownField.text = ownMeanings ? ownMeanings.text(number) : ""
    }
    onNumberChanged: loadOwnWords()

    function focusFirst() {
        backButton.forceActiveFocus(Qt.TabFocusReason)
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        LinkButton {
            id: backButton
            objectName: "backToList"
            text: "← " + qsTr("Alle Karten")
            Accessible.name: qsTr("Alle Karten")
            onClicked: root.listRequested()
        }
        Item { Layout.fillWidth: true }
        SecondaryButton {
            objectName: "previousCard"
            text: "‹ " + qsTr("Vorige Karte")
            Accessible.name: qsTr("Vorige Karte")
            enabled: root.number > 1
            onClicked: root.previousRequested()
        }
        SecondaryButton {
            objectName: "nextCard"
            text: qsTr("Nächste Karte") + " ›"
            Accessible.name: qsTr("Nächste Karte")
            enabled: root.number < 36
            onClicked: root.nextRequested()
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 24

        CardFront {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 120
            implicitHeight: 180
            card: root.card
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 8

            QQC2.Label {
                textFormat: Text.PlainText
                objectName: "cardTitle"
                Layout.fillWidth: true
                text: root.number + " · " + root.card.symbol + " " + root.card.name
                font: Theme.heading(26)
                color: Theme.gold
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: root.number + " " + root.card.name
            }
            QQC2.Label {
                textFormat: Text.PlainText
                objectName: "keywords"
                Layout.fillWidth: true
                text: root.card.keywords.join(" · ")
                font: Theme.text(14)
                color: Theme.hint
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: root.card.keywords.join(", ")
            }
            QQC2.Label {
                textFormat: Text.PlainText
                objectName: "shortMeaning"
                Layout.fillWidth: true
                text: root.card.shortMeaning
                font: Theme.text(15)
                color: "white"
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    Glass {
        Layout.fillWidth: true

        ColumnLayout {
            width: parent.width
            spacing: 8

            // Five parts whatever the card: another card changes their texts and keeps their items. A model made
            // anew for each card would destroy and make the parts inside this layout, which Qt 6.4's layouts can
            // trip over (a crash in the next polish when a search had narrowed the list before a card was chosen).
            Repeater {
                model: 5
                delegate: Column {
                    id: part
                    required property int index
                    readonly property var modelData: [
                        { title: qsTr("Bedeutung"), text: root.knowledge.meaning, spoken: "" },
                        { title: qsTr("Als Person"), text: root.knowledge.person, spoken: "" },
                        { title: qsTr("Als Zeitangabe"), text: root.knowledge.time, spoken: "" },
                        { title: qsTr("Im Großen Blatt als Haus"), text: root.knowledge.house, spoken: "" },
                        { title: qsTr("Spielkarte"), text: root.knowledge.playingCard,
                          spoken: root.knowledge.playingCardName }
                    ][index]
                    // A column, not a layout: a paragraph that wraps once its width is known moves the next one down.
                    Layout.fillWidth: true
                    topPadding: index > 0 ? 10 : 0
                    spacing: 4

                    QQC2.Label {
                        textFormat: Text.PlainText
                        text: part.modelData.title
                        font: Theme.heading(18)
                        color: Theme.gold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    QQC2.Label {
                        textFormat: Text.PlainText
                        objectName: "part" + part.index
                        width: parent.width
                        text: part.modelData.text
                        font: Theme.text(15)
                        color: "white"
                        wrapMode: Text.Wrap
                        lineHeight: 1.15
                        Accessible.role: Accessible.StaticText
                        Accessible.name: part.modelData.spoken !== "" ? part.modelData.spoken : text
                    }
                }
            }
        }
    }

    Glass {
        Layout.fillWidth: true
        visible: root.ownMeanings !== null

        ColumnLayout {
            width: parent.width
            spacing: 10

            QQC2.Label {
                textFormat: Text.PlainText
                text: qsTr("Meine Bedeutung")
                font: Theme.heading(18)
                color: Theme.gold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: Math.max(90, ownField.implicitHeight)
                radius: 12
                color: Qt.rgba(0, 0, 0, 0.25)
                border.width: 1
                border.color: Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, ownField.activeFocus ? 0.9 : 0.35)

                QQC2.TextArea {
                    id: ownField
                    objectName: "ownMeaningField"
                    anchors.fill: parent
                    placeholderText: qsTr("Was bedeutet diese Karte für dich?")
                    placeholderTextColor: Theme.muted
                    font: Theme.text(14)
                    color: "white"
                    padding: 10
                    wrapMode: TextEdit.Wrap
                    selectByMouse: true
                    background: null
                    Accessible.name: qsTr("Meine Bedeutung")
                    Accessible.description: placeholderText
                    // The words are kept at once; the journal writes them when the typing pauses.
                    onTextChanged: if (root.ownMeanings) root.ownMeanings.setText(root.number, text)
                    // Tab moves on, as everywhere in the window.
                    Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                    Component.onCompleted: root.loadOwnWords()
                }
            }
        }
    }
}

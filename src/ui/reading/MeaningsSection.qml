pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// "Bedeutungen": each card of the reading in its place with its keywords, short meaning and traditional meaning, and
// the user's own words for it, in reading order. Needs no model; a card's name opens its page in the lexicon.
Glass {
    id: root

    // The reading, a `reading` value.
    required property var reading
    required property OwnMeanings ownMeanings
    // Open unless the user closes it; the user's choice holds from then on.
    property bool openByDefault: true
    property bool userChoice: false
    property bool userExpanded: false
    readonly property bool expanded: userChoice ? userExpanded : openByDefault

    // The lexicon is to show this card's page.
    signal cardChosen(int card)

    readonly property var places: Lexicon.places(reading)

    ColumnLayout {
        width: parent.width
        spacing: 0

        QQC2.AbstractButton {
            id: toggle
            objectName: "meaningsToggle"
            Layout.fillWidth: true
            implicitHeight: toggleLabel.implicitHeight
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Bedeutungen")
            Accessible.description: root.expanded ? qsTr("ausgeklappt") : qsTr("eingeklappt")
            Accessible.onPressAction: clicked()
            onClicked: {
                root.userExpanded = !root.expanded
                root.userChoice = true
            }
            FocusFrame {
                shown: toggle.visualFocus
            }
            // Named parts of our own content: no style has one to replace, so deferring it gains nothing.
            contentItem: RowLayout { // qmllint disable deferred-property-id
                QQC2.Label {
                    id: toggleLabel
                    textFormat: Text.PlainText
                    text: (root.expanded ? "▾ " : "▸ ") + qsTr("Bedeutungen")
                    font: Theme.heading(20)
                    color: Theme.gold
                    Accessible.role: Accessible.Heading
                    Accessible.name: qsTr("Bedeutungen")
                }
            }
        }

        Repeater {
            model: root.expanded ? root.places : []
            // A column, not a layout: wrapped paragraphs that grow after their width is known move what follows them
            // down reliably.
            delegate: Column {
                id: entry
                required property var modelData
                required property int index
                readonly property int number: modelData.card
                readonly property var card: Cards.card(number)
                readonly property string own: root.ownMeanings && root.ownMeanings.revision >= 0
                                              ? root.ownMeanings.text(number) : ""
                objectName: "meaning" + index
                Layout.fillWidth: true
                topPadding: 16
                spacing: 4

                QQC2.Label {
                    textFormat: Text.PlainText
                    objectName: "place"
                    width: parent.width
                    text: entry.modelData.place
                    font: Theme.text(12)
                    color: Theme.muted
                    wrapMode: Text.Wrap
                    // Each place starts a part of the section, for a screen reader's walk by headings.
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                LinkButton {
                    objectName: "cardLink"
                    width: Math.min(implicitWidth, parent.width)
                    leftPadding: 0
                    font: Theme.heading(17)
                    text: entry.card.symbol + " " + entry.card.name
                    Accessible.name: entry.card.name
                    Accessible.description: qsTr("Im Lexikon öffnen")
                    QQC2.ToolTip.visible: hovered
                    QQC2.ToolTip.text: qsTr("Im Lexikon öffnen")
                    onClicked: root.cardChosen(entry.number)
                }
                QQC2.Label {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: entry.card.keywords.join(" · ")
                    font: Theme.text(13)
                    color: Theme.hint
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: entry.card.keywords.join(", ")
                }
                QQC2.Label {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: entry.card.shortMeaning
                    font: Theme.text(14)
                    color: "white"
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                QQC2.Label {
                    textFormat: Text.PlainText
                    objectName: "meaningText"
                    width: parent.width
                    text: Lexicon.knowledge(entry.number).meaning
                    font: Theme.text(14)
                    color: Qt.rgba(1, 1, 1, 0.8)
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                QQC2.Label {
                    textFormat: Text.PlainText
                    objectName: "ownWords"
                    width: parent.width
                    visible: entry.own !== ""
                    text: qsTr("Meine Bedeutung: %1").arg(entry.own)
                    font: Theme.text(14)
                    color: Theme.paperTop
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
}

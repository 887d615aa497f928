pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// The card lexicon ("Karten"): the 36 cards, narrowed by its own search, and the page of the card chosen.
ColumnLayout {
    id: root

    required property Journal journal
    // The card whose page shows, 1...36; 0 shows the list.
    required property int card

    // The user chose a card, or the list (0).
    signal cardChosen(int card)

    readonly property OwnMeanings ownMeanings: journal.ownMeanings
    // The cards the search finds, in card order; every card for an empty search. The revision makes it follow the
    // user's own words.
    readonly property var found: ownMeanings.revision >= 0 ? ownMeanings.findCards(searchField.text) : []

    spacing: 20

    // The keyboard goes to the search: typing narrows the cards at once.
    function focusSearch() {
        searchField.forceActiveFocus(Qt.ShortcutFocusReason)
        searchField.selectAll()
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 16

        QQC2.Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: qsTr("Karten")
            font: Theme.heading(26)
            color: Theme.gold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        SearchField {
            id: searchField
            objectName: "lexiconSearch"
            Layout.preferredWidth: 260
            Accessible.name: qsTr("Karten durchsuchen")
            // A search shows what it finds, even from a card's page.
            onTextChanged: if (text !== "" && root.card !== 0) root.cardChosen(0)
            Keys.onReturnPressed: if (root.found.length > 0) root.cardChosen(root.found[0])
            Keys.onEnterPressed: if (root.found.length > 0) root.cardChosen(root.found[0])
        }
    }

    Flow {
        id: grid
        objectName: "cardList"
        Layout.fillWidth: true
        // Hidden when empty: a Flow whose last tile goes keeps the height it had, and would push the line below down.
        visible: root.card === 0 && root.found.length > 0
        spacing: 10

        Repeater {
            id: tiles
            model: root.found
            delegate: QQC2.AbstractButton {
                id: tile
                required property int modelData
                required property int index
                readonly property var entry: Cards.card(modelData)
                objectName: "tile" + modelData
                // The tiles grow with the text size, so that their texts stay whole.
                width: Theme.px(124)
                height: Theme.px(100)
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: modelData + " " + entry.name
                Accessible.description: entry.keywords.join(", ")
                Accessible.onPressAction: clicked()
                onClicked: root.cardChosen(modelData)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                Keys.onLeftPressed: root.moveFocus(index, -1)
                Keys.onRightPressed: root.moveFocus(index, 1)
                Keys.onUpPressed: root.moveFocus(index, -root.columns())
                Keys.onDownPressed: root.moveFocus(index, root.columns())

                background: Rectangle {
                    radius: 12
                    color: tile.hovered ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(1, 1, 1, 0.05)
                    border.width: 1
                    border.color: Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, tile.hovered ? 0.7 : 0.3)
                }
                contentItem: Column {
                    spacing: 2
                    topPadding: 6
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: tile.modelData
                        font: Theme.text(11)
                        color: Theme.muted
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: tile.entry.symbol
                        font.family: Theme.emojiFamily
                        font.pixelSize: Theme.px(28)
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: tile.entry.name
                        font: Theme.heading(14)
                        color: Theme.gold
                        elide: Text.ElideRight
                    }
                }
                FocusFrame {
                    shown: tile.visualFocus
                }
            }
        }
    }

    // Where the first tiles would lie, under the search that found nothing.
    QQC2.Label {
        textFormat: Text.PlainText
        objectName: "noCardFound"
        visible: root.card === 0 && root.found.length === 0
        text: qsTr("Keine Karte gefunden.")
        font: Theme.text(15)
        color: Theme.muted
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // How many tiles lie in a row of the flow as it is laid out now.
    function columns() {
        const first = tiles.itemAt(0)
        let n = 0
        while (n < tiles.count && tiles.itemAt(n).y === first.y)
            ++n
        return Math.max(1, n)
    }

    // Left and Right walk the tiles as they lie, Up and Down go to the tile above or below; Tab walks one by one.
    // Down from a row whose next one is shorter lands on the last tile.
    function moveFocus(from, step) {
        let to = from + step
        if (step > 1 && to >= tiles.count && Math.floor(from / step) < Math.floor((tiles.count - 1) / step))
            to = tiles.count - 1
        if (to >= 0 && to < tiles.count)
            tiles.itemAt(to).forceActiveFocus(Qt.TabFocusReason)
    }

    CardPage {
        id: page
        objectName: "cardPage"
        Layout.fillWidth: true
        visible: root.card > 0
        number: Math.max(1, root.card)
        ownMeanings: root.ownMeanings
        onListRequested: root.cardChosen(0)
        onPreviousRequested: root.cardChosen(root.card - 1)
        onNextRequested: root.cardChosen(root.card + 1)
    }

    // Opening a page takes the keyboard to it; going back to the list, to the tile of the card just read.
    property int shownCard: 0
    onCardChanged: {
        const from = shownCard
        shownCard = card
        if (card > 0 && from === 0) {
            page.focusFirst()
        } else if (card === 0 && from > 0) {
            const at = found.indexOf(from)
            if (at >= 0 && tiles.itemAt(at))
                tiles.itemAt(at).forceActiveFocus(Qt.TabFocusReason)
        }
    }
    Component.onCompleted: shownCard = card
}

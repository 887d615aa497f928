pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// For a reader who lays a physical deck: the 36 cards face up in catalogue order, from which the cards that lie on
// the table are picked in laid order (past, present, future for three cards). A larger spread can also be typed as
// a list of numbers or names; it is laid in the grid once the list is whole.
ColumnLayout {
    id: root

    // The picked card numbers in position order, once "Karten legen" is pressed.
    signal chosen(var cards)

    // How many cards the spread holds; a change starts the picks anew.
    property int count: 3
    // Card number per position (past, present, future for three cards); 0 for a position still open.
    property var picked: [0, 0, 0]
    // What is wrong with the typed list; empty while it is whole or empty.
    property string listMessage: ""
    onCountChanged: {
        picked = Array(count).fill(0)
        laidFromList = false
        listField.clear()
    }

    function positionName(position) {
        return count === 3 ? Cards.positions()[position] : qsTr("Position %1").arg(position + 1)
    }

    // The cards of a whole list are laid in the grid; once the list is no longer whole, they are taken back, so that
    // nothing is laid from a list that is wrong. Picks made by hand stay.
    property bool laidFromList: false
    function takeList(text) {
        listMessage = ReadingForm.laidCardsMessage(text, count)
        if (listMessage === "" && text.trim() !== "") {
            picked = ReadingForm.laidCards(text, count)
            laidFromList = true
        } else if (laidFromList) {
            picked = Array(count).fill(0)
            laidFromList = false
        }
    }
    readonly property bool complete: picked.indexOf(0) < 0
    readonly property int columns: width >= 640 ? 6 : 4

    spacing: 18

    function positionOf(number) {
        return picked.indexOf(number)
    }

    // A pick fills the first open position, so a card taken back is replaced where it lay; a second click on a
    // picked card takes it back.
    function toggle(number) {
        const next = picked.slice()
        const at = next.indexOf(number)
        if (at >= 0) {
            next[at] = 0
        } else {
            const open = next.indexOf(0)
            if (open < 0)
                return
            next[open] = number
        }
        picked = next
        laidFromList = false
    }

    function lay() {
        if (complete)
            chosen(picked.slice())
    }

    function moveFocus(from, step) {
        const to = from + step
        if (to >= 0 && to < 36)
            grid.itemAt(to).forceActiveFocus(Qt.TabFocusReason)
    }

    QQC2.Label {
        textFormat: Text.PlainText
        objectName: "ownHeading"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: root.complete ? qsTr("Deine Karten liegen bereit")
                            : qsTr("Wähle die Karte für „%1“").arg(root.positionName(root.picked.indexOf(0)))
        font: Theme.heading(17)
        color: Theme.gold
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    GridLayout {
        objectName: "ownGrid"
        Layout.fillWidth: true
        columns: root.columns
        columnSpacing: 8
        rowSpacing: 8

        Repeater {
            id: grid
            model: 36

            QQC2.AbstractButton {
                id: cardButton

                required property int index
                readonly property int number: index + 1
                readonly property var card: Cards.card(number)
                readonly property int position: root.positionOf(number)
                readonly property string positionLabel: position >= 0 ? root.positionName(position) : ""

                objectName: "own" + number
                Layout.fillWidth: true
                Layout.preferredWidth: 100
                implicitHeight: 104
                focusPolicy: Qt.StrongFocus
                checkable: false
                enabled: position >= 0 || !root.complete
                text: card.name
                Accessible.role: Accessible.CheckBox
                Accessible.checkable: true
                Accessible.checked: position >= 0
                Accessible.name: position >= 0 ? card.name + ", " + positionLabel : card.name
                Accessible.onPressAction: if (cardButton.enabled) root.toggle(number)
                Accessible.onToggleAction: if (cardButton.enabled) root.toggle(number)
                onClicked: root.toggle(number)

                Keys.onLeftPressed: root.moveFocus(index, -1)
                Keys.onRightPressed: root.moveFocus(index, 1)
                Keys.onUpPressed: root.moveFocus(index, -root.columns)
                Keys.onDownPressed: root.moveFocus(index, root.columns)
                Keys.onReturnPressed: root.toggle(number)
                Keys.onEnterPressed: root.toggle(number)

                background: Rectangle {
                    radius: 10
                    gradient: Gradient {
                        GradientStop { position: 0; color: Theme.paperTop }
                        GradientStop { position: 1; color: Theme.paperBottom }
                    }
                    opacity: cardButton.enabled ? 1 : 0.45
                    border.color: cardButton.position >= 0 ? Theme.gold : Qt.rgba(Theme.gold.r, Theme.gold.g,
                                                                                  Theme.gold.b, 0.35)
                    border.width: cardButton.position >= 0 ? 3 : 1

                    FocusFrame {
                        shown: cardButton.visualFocus
                        radius: 12
                    }
                }

                contentItem: ColumnLayout {
                    spacing: 2

                    Text {
                        textFormat: Text.PlainText
                        Layout.alignment: Qt.AlignHCenter
                        text: cardButton.card.symbol
                        font.family: Theme.emojiFamily
                        font.pixelSize: Theme.px(26)
                        color: Theme.ink
                        Accessible.ignored: true
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: cardButton.card.name
                        font: Theme.heading(12)
                        color: Theme.ink
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                    // The position it was picked for, in place of nothing, so the grid does not jump.
                    Text {
                        textFormat: Text.PlainText
                        objectName: "positionLabel"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: cardButton.positionLabel
                        font: Theme.text(10, Font.DemiBold)
                        color: Theme.violet
                        // Two lines where the card is narrow, rather than a position cut short.
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                }
            }
        }
    }

    // Typing is quicker than 36 clicks for a tableau on the table.
    ColumnLayout {
        Layout.fillWidth: true
        visible: root.count > 3
        spacing: 6

        QQC2.TextField {
            id: listField
            objectName: "laidList"
            Layout.fillWidth: true
            placeholderText: qsTr("Karten in gelegter Reihenfolge")
            font: Theme.text(14)
            color: "white"
            placeholderTextColor: Theme.muted
            Accessible.name: placeholderText
            Accessible.description: root.listMessage
            onTextChanged: root.takeList(text)
            background: Rectangle {
                radius: 10
                color: Qt.rgba(0, 0, 0, 0.25)
                border.width: root.listMessage !== "" ? 2 : 1
                border.color: root.listMessage !== "" ? Theme.warning
                                                      : Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b,
                                                                listField.activeFocus ? 0.9 : 0.4)
            }
        }

        QQC2.Label {
            textFormat: Text.PlainText
            objectName: "laidListMessage"
            Layout.fillWidth: true
            visible: root.listMessage !== ""
            wrapMode: Text.Wrap
            text: root.listMessage
            font: Theme.text(12)
            color: Theme.warning
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    GoldButton {
        objectName: "ownLayButton"
        Layout.alignment: Qt.AlignRight
        text: qsTr("Karten legen")
        enabled: root.complete
        onClicked: root.lay()
    }
}

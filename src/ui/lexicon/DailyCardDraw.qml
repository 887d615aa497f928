pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// Where today's card is drawn: from the shuffled deck, face down in a fan, or picked face up from the reader's own
// deck. The journal stores it, once a day.
QQC2.Popup {
    id: root

    required property Journal journal

    // The daily card was stored as the reading with this id.
    signal drawn(string id)

    objectName: "dailyCardDraw"
    anchors.centerIn: parent
    width: Math.min(660, (parent ? parent.width : 708) - 48)
    modal: true
    focus: true
    padding: 22

    // Drawn here, or picked from the reader's own deck.
    property bool own: false
    property var deck: []

    onAboutToShow: {
        own = false
        deck = DeckFan.shuffled(Array.from({ length: 36 }, (_, i) => i + 1))
    }
    onOpened: modeSwitch.forceActiveFocus(Qt.TabFocusReason)

    function take(card) {
        const id = journal.drawDailyCard(card, own)
        close()
        if (id !== "")
            drawn(id)
    }

    QQC2.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    background: Rectangle {
        color: Theme.sheet
        radius: 14
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }

    // Named parts of our own content: no style has one to replace, so deferring it gains nothing.
    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: 16

        QQC2.Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: qsTr("Tageskarte ziehen")
            font: Theme.heading(20)
            color: Theme.gold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        QQC2.TabBar {
            id: modeSwitch
            objectName: "dailyMode"
            Layout.fillWidth: true
            currentIndex: root.own ? 1 : 0
            onCurrentIndexChanged: root.own = currentIndex === 1
            spacing: 2
            padding: 2
            Accessible.name: qsTr("Wie die Tageskarte kommt")
            background: Rectangle {
                radius: 9
                color: Qt.rgba(0, 0, 0, 0.25)
            }

            Repeater {
                model: [qsTr("Aus dem Fächer ziehen"), qsTr("Aus meinem Deck wählen")]

                QQC2.TabButton {
                    id: segment
                    required property string modelData
                    required property int index
                    objectName: index === 0 ? "modeDraw" : "modeOwn"
                    text: modelData
                    font: Theme.text(13)
                    Accessible.name: modelData
                    Accessible.onPressAction: modeSwitch.setCurrentIndex(index)
                    // Text on gold is night, as on the gold button.
                    contentItem: Text {
                        textFormat: Text.PlainText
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
                        color: segment.checked ? Theme.gold
                                               : (segment.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent")

                        FocusFrame {
                            shown: segment.visualFocus
                            radius: 9
                        }
                    }
                }
            }
        }

        QQC2.Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: root.own ? qsTr("Wähle die Karte, die du aus deinem Deck gezogen hast.")
                           : qsTr("Ziehe intuitiv eine Karte.")
            color: Theme.hint
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        // The shuffled deck, face down in a fan.
        Item {
            id: fan
            objectName: "dailyFan"
            Layout.fillWidth: true
            Layout.preferredHeight: 200
            visible: !root.own

            Repeater {
                model: root.deck
                delegate: QQC2.AbstractButton {
                    id: back
                    required property int modelData
                    required property int index
                    readonly property var placement: DeckFan.fanPosition(index, 36, fan.width, false, false)
                    objectName: "back" + index
                    x: placement.x
                    y: placement.y + (hovered || visualFocus ? -8 : 0)
                    rotation: placement.rotation
                    width: 84
                    height: 126
                    z: index
                    hoverEnabled: true
                    text: qsTr("Verdeckte Karte %1").arg(index + 1)
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    onClicked: root.take(modelData)
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    // Named parts of our own content: no style has one to replace, so deferring it gains nothing.
                    contentItem: CardBack { // qmllint disable deferred-property-id
                        FocusFrame {
                            shown: back.visualFocus
                        }
                    }
                    background: null
                }
            }
        }

        // The reader's own deck, face up in catalogue order.
        Flow {
            objectName: "dailyOwn"
            Layout.fillWidth: true
            visible: root.own
            spacing: 6

            Repeater {
                model: 36
                delegate: SecondaryButton {
                    required property int index
                    readonly property var card: Cards.card(index + 1)
                    objectName: "own" + (index + 1)
                    width: (parent.width - 3 * 6) / 4
                    text: card.symbol + " " + card.name
                    Accessible.name: card.name
                    onClicked: root.take(index + 1)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            SecondaryButton {
                objectName: "dailyCancel"
                text: qsTr("Abbrechen")
                onClicked: root.close()
            }
        }
    }
}

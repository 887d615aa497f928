pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// How often each card came up in a period, the cards that keep coming back, and the readings per month. Every figure
// a bar shows is also its accessible name.
ColumnLayout {
    id: root

    required property Journal journal

    // The sidebar is to list the readings holding this card.
    signal cardChosen(int card)

    spacing: 20

    StatisticsModel {
        id: statistics
        journal: root.journal
    }

    RowLayout {
        Layout.fillWidth: true
        QQC2.Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: qsTr("Statistik")
            font: Theme.heading(26)
            color: Theme.gold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        QQC2.ComboBox {
            objectName: "periodPicker"
            model: [qsTr("Alle Legungen"), qsTr("Letzte 12 Monate"), qsTr("Letzte 30 Tage")]
            currentIndex: statistics.period
            implicitContentWidthPolicy: QQC2.ComboBox.WidestText
            Accessible.name: qsTr("Zeitraum")
            onActivated: index => statistics.period = index
        }
    }

    QQC2.Label {
        textFormat: Text.PlainText
        objectName: "readingCount"
        text: qsTr("%1 Legungen in diesem Zeitraum").arg(statistics.readingCount)
        color: Theme.muted
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // The 36 cards
    Glass {
        Layout.fillWidth: true

        ColumnLayout {
            width: parent.width
            spacing: 10

            QQC2.Label {
                textFormat: Text.PlainText
                text: qsTr("Wie oft jede Karte kam")
                font: Theme.heading(20)
                color: Theme.gold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            // An item of no width of its own, so the bars share what the panel gives it.
            Item {
                id: bars
                objectName: "cardBars"
                Layout.fillWidth: true
                Layout.preferredHeight: 160
                readonly property real barWidth: width / 36

                Row {
                    anchors.fill: parent

                    Repeater {
                        model: statistics.cards
                        delegate: QQC2.AbstractButton {
                            id: bar
                            required property int number
                            required property string symbol
                            required property int drawn
                            required property int essence
                            required property int deeper
                            required property string spoken
                            objectName: "bar" + number
                            width: bars.barWidth
                            height: bars.height
                            focusPolicy: Qt.StrongFocus
                            hoverEnabled: true
                            Accessible.role: Accessible.Button
                            Accessible.name: spoken
                            Accessible.onPressAction: clicked()
                            QQC2.ToolTip.visible: hovered || visualFocus
                            QQC2.ToolTip.text: spoken
                            onClicked: root.cardChosen(number)

                            // Points per reading, the same for every bar.
                            readonly property real unit: (height - symbolText.height - 6) / statistics.highest

                            // Quintessence and root, above the drawn part.
                            Rectangle {
                                anchors.horizontalCenter: parent.horizontalCenter
                                anchors.bottom: drawnPart.top
                                width: Math.max(2, bar.width - 4)
                                height: (bar.essence + bar.deeper) * bar.unit
                                color: Theme.muted
                            }
                            Rectangle {
                                id: drawnPart
                                anchors.horizontalCenter: parent.horizontalCenter
                                anchors.bottom: symbolText.top
                                anchors.bottomMargin: 4
                                width: Math.max(2, bar.width - 4)
                                height: bar.drawn * bar.unit
                                color: Theme.gold
                            }
                            Text {
                                id: symbolText
                                textFormat: Text.PlainText
                                anchors.bottom: parent.bottom
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: bar.symbol
                                font.family: Theme.emojiFamily
                                // With the text size as far as the bar's width allows.
                                font.pixelSize: Math.max(8, Math.min(Theme.px(16), bar.width - 2))
                            }
                            FocusFrame {
                                shown: bar.visualFocus
                                inset: 0
                            }
                        }
                    }
                }
            }

            RowLayout {
                spacing: 16
                Repeater {
                    model: [{ color: Theme.gold, text: qsTr("gezogen") },
                            { color: Theme.muted, text: qsTr("Quintessenz oder tiefere Wurzel") }]
                    delegate: RowLayout {
                        required property var modelData
                        spacing: 6
                        Rectangle {
                            width: 12
                            height: 12
                            color: parent.modelData.color
                        }
                        QQC2.Label {
                            textFormat: Text.PlainText
                            text: parent.modelData.text
                            font.pixelSize: Theme.px(12)
                            color: Theme.muted
                        }
                    }
                }
            }
        }
    }

    // The cards that keep coming back
    Glass {
        Layout.fillWidth: true

        ColumnLayout {
            width: parent.width
            spacing: 10

            QQC2.Label {
                textFormat: Text.PlainText
                text: qsTr("Karten, die wiederkehren")
                font: Theme.heading(20)
                color: Theme.gold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: statistics.recurring
                delegate: QQC2.Label {
                    textFormat: Text.PlainText
                    required property string symbol
                    required property string name
                    required property int total
                    required property string keywords
                    required property string spoken
                    required property int index
                    objectName: "recurring" + index
                    Layout.fillWidth: true
                    text: symbol + " " + name + " · " + qsTr("%1 mal").arg(total) + "\n" + keywords
                    wrapMode: Text.Wrap
                    color: "white"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: spoken + ". " + keywords
                }
            }
            QQC2.Label {
                textFormat: Text.PlainText
                visible: statistics.recurring.count === 0
                text: qsTr("In diesem Zeitraum gibt es keine Legungen.")
                color: Theme.muted
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    // Readings per month
    Glass {
        Layout.fillWidth: true

        ColumnLayout {
            width: parent.width
            spacing: 10

            QQC2.Label {
                textFormat: Text.PlainText
                text: qsTr("Legungen pro Monat")
                font: Theme.heading(20)
                color: Theme.gold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            // The newest months, as many as fit; the list scrolls sideways to the older ones, and its scroll bar
            // says so.
            ListView {
                id: monthList
                objectName: "months"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.px(90)
                orientation: ListView.Horizontal
                model: statistics.months
                clip: true
                spacing: 2
                boundsBehavior: Flickable.StopAtBounds
                // Until the user scrolls, the newest months stay in view as the list is laid out and resized.
                property bool scrolledByUser: false
                function showNewest() {
                    if (!scrolledByUser)
                        positionViewAtEnd()
                }
                Component.onCompleted: showNewest()
                onCountChanged: showNewest()
                onWidthChanged: showNewest()
                onContentWidthChanged: showNewest()
                onMovementStarted: scrolledByUser = true
                QQC2.ScrollBar.horizontal: QQC2.ScrollBar {
                    id: monthScroll
                    objectName: "monthScroll"
                    policy: monthList.contentWidth > monthList.width + 1 ? QQC2.ScrollBar.AlwaysOn
                                                                         : QQC2.ScrollBar.AlwaysOff
                    onPressedChanged: if (pressed) monthList.scrolledByUser = true
                }
                delegate: Item {
                    id: month
                    required property string abbreviation
                    required property int count
                    required property string spoken
                    width: Math.max(Theme.px(28), monthList.width / Math.min(13, Math.max(1, monthList.count)) - 2)
                    height: monthList.height - (monthScroll.visible ? monthScroll.height + 2 : 0)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: spoken
                    Rectangle {
                        anchors.bottom: label.top
                        anchors.bottomMargin: 2
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: parent.width - 4
                        height: (month.height - label.height - 4) * month.count / statistics.busiestMonth
                        color: Theme.gold
                        opacity: 0.8
                    }
                    Text {
                        id: label
                        textFormat: Text.PlainText
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: month.abbreviation
                        font.pixelSize: Theme.px(9)
                        color: Theme.muted
                    }
                }
            }
        }
    }
}

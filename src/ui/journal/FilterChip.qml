import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// The card the sidebar is narrowed to, as a chip that removes the narrowing.
Rectangle {
    id: root

    // The card's number; 0 hides the chip.
    required property int card

    signal removeRequested()

    readonly property var shownCard: Cards.card(card)

    visible: card > 0
    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8
    radius: height / 2
    color: Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.18)
    border.color: Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.6)

    RowLayout {
        id: row
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 16)
        spacing: 4

        QQC2.Label {
            textFormat: Text.PlainText
            objectName: "chipLabel"
            Layout.fillWidth: true
            text: root.card > 0 ? root.shownCard.symbol + " " + root.shownCard.name : ""
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: Theme.px(12)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        QQC2.ToolButton {
            objectName: "removeChip"
            text: "✕"
            font.pixelSize: Theme.px(11)
            implicitWidth: 22
            implicitHeight: 22
            padding: 0
            Accessible.name: qsTr("Filter „%1“ entfernen").arg(root.card > 0 ? root.shownCard.name : "")
            Accessible.onPressAction: clicked()
            onClicked: root.removeRequested()
        }
    }
}

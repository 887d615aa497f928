pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Velamora

// Which spread to lay ("Legeart"), and for a tableau the card that stands for the person asking ("Personenkarte"),
// which the next tableau starts from again.
GridLayout {
    id: root

    // A Spread.Kind.
    property int spread: Spread.Three
    property int significator: ReadingForm.storedSignificator()

    columns: 2
    columnSpacing: 12
    rowSpacing: 10


    QQC2.Label {
        textFormat: Text.PlainText
        text: qsTr("Legeart")
        font: Theme.text(13)
        color: Qt.rgba(1, 1, 1, 0.75)
        Accessible.ignored: true
    }

    PlainComboBox {
        id: spreadBox
        objectName: "spreadPicker"
        Layout.fillWidth: true
        model: ReadingForm.spreadChoices()
        textRole: "label"
        valueRole: "kind"
        font: Theme.text(13)
        Accessible.name: qsTr("Legeart")
        Component.onCompleted: currentIndex = indexOfValue(root.spread)
        onActivated: root.spread = currentValue
    }

    QQC2.Label {
        textFormat: Text.PlainText
        visible: ReadingForm.isTableau(root.spread)
        text: qsTr("Personenkarte")
        font: Theme.text(13)
        color: Qt.rgba(1, 1, 1, 0.75)
        Accessible.ignored: true
    }

    PlainComboBox {
        id: significatorBox
        objectName: "significatorPicker"
        Layout.fillWidth: true
        visible: ReadingForm.isTableau(root.spread)
        // The Woman and the Man first, then every other card in number order.
        model: ReadingForm.significatorChoices()
        textRole: "name"
        valueRole: "card"
        font: Theme.text(13)
        Accessible.name: qsTr("Personenkarte")
        Component.onCompleted: currentIndex = indexOfValue(root.significator)
        onActivated: {
            root.significator = currentValue
            ReadingForm.rememberSignificator(root.significator)
        }
    }
}

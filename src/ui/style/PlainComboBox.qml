pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import Velamora

// A choice among names that come from outside (a server's model list): the style's list entries guess the text's
// format and would render markup in a name.
QQC2.ComboBox {
    id: root

    delegate: QQC2.ItemDelegate {
        id: entry
        required property int index
        readonly property string label: root.textAt(index)
        width: ListView.view ? ListView.view.width : implicitWidth
        highlighted: root.highlightedIndex === index
        text: label
        Accessible.name: label
        contentItem: Text {
            text: entry.label
            textFormat: Text.PlainText
            font: entry.font
            color: entry.highlighted ? entry.palette.highlightedText : entry.palette.text
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            Accessible.ignored: true
        }
    }
}

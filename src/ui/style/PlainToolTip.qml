import QtQuick
import QtQuick.Controls as QQC2
import Velamora

// A tooltip for text that comes from the user, a file or a model: the style's own tooltip guesses the text's format
// and would render markup in it, images and all.
QQC2.ToolTip {
    id: root

    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        wrapMode: Text.Wrap
        color: root.palette.toolTipText
    }
}

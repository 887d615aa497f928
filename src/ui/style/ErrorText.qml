import QtQuick
import Velamora

// A failure message: orange, selectable, read out by screen readers.
TextEdit {
    font: Theme.text(13)
    color: Theme.warning
    wrapMode: Text.Wrap
    readOnly: true
    selectByMouse: true
    textFormat: TextEdit.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}

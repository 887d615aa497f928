import QtQuick
import Velamora

// The interpretation or an answer as plain, selectable text that screen readers can read. While an answer streams
// in, each piece is appended to the document instead of replacing the whole text, so only the last paragraph is laid
// out again and a long answer does not get slower as it grows.
TextEdit {
    id: root

    // The text to show; set it, not `text`.
    property string source
    property string shownSource: ""

    font: Theme.text(15)
    color: "white"
    wrapMode: Text.Wrap
    readOnly: true
    selectByMouse: true
    textFormat: TextEdit.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: source

    onSourceChanged: {
        if (shownSource.length > 0 && source.length > shownSource.length && source.startsWith(shownSource))
            root.insert(root.length, source.substring(shownSource.length))
        else
            root.text = source
        shownSource = source
    }
    Component.onCompleted: {
        root.text = source
        shownSource = source
    }
}

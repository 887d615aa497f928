pragma ComponentBehavior: Bound
import QtQuick
import Velamora

// The interpretation or an answer, formatted from the model's Markdown, selectable as a whole and read out by screen
// readers without its markers. While an answer streams in, only its last chunk is rendered again, so a long answer
// does not get slower as it grows.
//
// The text sits in a plain item: a layout asks its items for their natural width, and a TextEdit asked for it lays out
// its whole document once more without wrapping, with every streamed piece.
Item {
    id: root

    // The raw text shown while nothing streams (the stored interpretation or message).
    property string stored
    // While true, the interpreter's answer is shown and followed piece by piece.
    property bool streaming: false
    property Interpreter interpreter
    property alias font: edit.font
    // Extra space between lines: 6 for the interpretation, 4 in a chat bubble.
    property alias lineSpacing: markdown.lineSpacing
    // False for what the user typed: shown as it is.
    property alias formatted: markdown.formatted
    readonly property alias plainText: markdown.plainText
    // The width of the longest line; asking for it costs a layout of the whole text.
    readonly property alias naturalWidth: edit.implicitWidth

    function positionToRectangle(position) {
        return edit.positionToRectangle(position)
    }

    function refresh() {
        markdown.text = streaming && interpreter ? interpreter.text : stored
    }
    onStoredChanged: if (!streaming) refresh()
    onStreamingChanged: refresh()
    Component.onCompleted: refresh()

    implicitHeight: edit.height
    Accessible.role: Accessible.StaticText
    Accessible.name: markdown.plainText

    TextEdit {
        id: edit
        width: root.width
        // The document is filled by MarkdownText alone; the TextEdit's own text stays empty.
        textFormat: TextEdit.PlainText
        font: Theme.text(15)
        color: "white"
        selectionColor: Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.45)
        selectedTextColor: "white"
        wrapMode: Text.Wrap
        readOnly: true
        selectByMouse: true
        activeFocusOnTab: false
        onLinkActivated: link => markdown.openLink(link)
        Accessible.ignored: true

        HoverHandler {
            cursorShape: edit.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
        }
    }

    MarkdownText {
        id: markdown
        document: edit.textDocument
        font: edit.font
        lineSpacing: 6
        accentColor: Theme.gold
        headingFamily: Theme.serifFamily
    }

    Connections {
        target: root.streaming ? root.interpreter : null
        function onAppended(piece) {
            markdown.append(piece)
        }
        // A new run starts with an empty answer.
        function onTextChanged() {
            if (!root.interpreter.hasText && markdown.text !== "")
                markdown.text = ""
        }
    }
}

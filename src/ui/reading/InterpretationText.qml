pragma ComponentBehavior: Bound
import QtQuick
import Velamora

// The interpretation or an answer, formatted from the model's Markdown, selectable as a whole and read out by screen
// readers without its markers.
//
// While an answer streams in, its chunks are gathered into rows of about a screenful, each an item of its own, and
// only the last one changes: one TextEdit holding a long, growing answer would cost a sync of its whole document with
// every frame, and Qt Quick's renderer batches the glyphs of every visible item again when one of them changes. Rows
// far out of sight are therefore not drawn at all, which keeps a frame's cost the same at any length of the answer.
// Once the answer is complete it is shown in one TextEdit, so that it can be selected as a whole.
//
// The text sits in a plain item: a layout asks its items for their natural width, and a TextEdit asked for it lays out
// its whole document once more without wrapping.
Item {
    id: root

    // The raw text shown while nothing streams (the stored interpretation or message).
    property string stored
    // While true, the interpreter's answer is shown and followed piece by piece.
    property bool streaming: false
    property Interpreter interpreter
    property alias font: edit.font
    // Extra space between lines: 6 for the interpretation, 4 in a chat bubble.
    property alias lineSpacing: whole.lineSpacing
    // False for what the user typed: shown as it is.
    property alias formatted: whole.formatted
    readonly property alias plainText: whole.plainText
    // The width of the longest line; asking for it costs a layout of the whole text.
    readonly property alias naturalWidth: edit.implicitWidth

    function positionToRectangle(position) {
        return edit.positionToRectangle(position)
    }

    // The streamed chunks stay on show until the complete answer is rendered in one piece, a slice per frame.
    readonly property bool showsPieces: streaming || (pieceRepeater.count > 0 && !whole.rendered)

    function refresh() {
        if (streaming && interpreter)
            chunks.text = interpreter.text
        whole.text = streaming ? "" : stored
        clearPieces()
    }
    // Later, not while the binding that counts the pieces is being evaluated.
    // Qt 6.4's qmllint takes Qt.callLater for a property that may not be a method.
    onShowsPiecesChanged: if (!showsPieces) Qt.callLater(clearPieces) // qmllint disable type
    function clearPieces() {
        if (!showsPieces)
            chunks.text = ""
    }
    onStoredChanged: if (!streaming) refresh()
    onStreamingChanged: refresh()
    Component.onCompleted: refresh()

    // The sentence that says why the text ends here (an answer stopped for its length): the last thing on show, where
    // the reader is looking, and announced to screen readers. Empty otherwise.
    property string cutNote
    readonly property Item cutNoteItem: note

    implicitHeight: (showsPieces ? pieces.height : edit.height) + (note.visible ? note.height + 10 : 0)
    // What a screen reader hears: as far as the answer has come while it streams.
    readonly property string spokenText: showsPieces ? streamedPlainText : whole.plainText
    Accessible.role: Accessible.StaticText
    Accessible.name: spokenText

    // What a screen reader hears of a streaming answer, gathered from its chunks a few times a second.
    property string streamedPlainText
    Timer {
        interval: 500
        repeat: true
        running: root.streaming
        onTriggered: {
            const parts = []
            for (let i = 0; i < pieceRepeater.count; ++i) {
                const item = pieceRepeater.itemAt(i)
                if (item && item.plainText !== "")
                    parts.push(item.plainText)
            }
            root.streamedPlainText = parts.join("\n")
        }
    }

    MarkdownChunks {
        id: chunks
    }

    ShownArea {
        id: shown
        item: pieces
    }

    Column {
        id: pieces
        z: 1
        width: root.width
        visible: root.showsPieces

        Repeater {
            id: pieceRepeater
            model: chunks
            // The row keeps its place and height while its text is left undrawn, a screen's height away from
            // sight.
            delegate: Item {
                id: row
                required property string markdown
                required property int index
                readonly property alias plainText: pieceMarkdown.plainText
                width: pieces.width
                implicitHeight: piece.height

                TextEdit {
                    id: piece
                    width: row.width
                    visible: shown.near(row.y, row.y + row.height, shown.bottom - shown.top)
                    textFormat: TextEdit.PlainText
                    font: edit.font
                    color: edit.color
                    selectionColor: edit.selectionColor
                    selectedTextColor: edit.selectedTextColor
                    wrapMode: Text.Wrap
                    readOnly: true
                    selectByMouse: true
                    activeFocusOnTab: false
                    // A selection made with the mouse takes the keyboard, so that Ctrl+C copies it.
                    onSelectedTextChanged: if (selectedText !== "" && !activeFocus) forceActiveFocus()
                    onLinkActivated: link => whole.openLink(link)
                    Accessible.ignored: true

                    // The room below a row, which its own document leaves out, as the finished answer has it.
                    bottomPadding: row.index < pieceRepeater.count - 1 ? pieceMarkdown.trailingMargin : 0

                    MarkdownText {
                        id: pieceMarkdown
                        document: piece.textDocument
                        text: row.markdown
                        formatted: whole.formatted
                        font: edit.font
                        lineSpacing: whole.lineSpacing
                        accentColor: whole.accentColor
                        headingFamily: whole.headingFamily
                    }
                }
            }
        }
    }

    TextEdit {
        id: edit
        width: root.width
        // Drawn, but unseen, while it is filled behind the streamed chunks: it then comes up without a pause.
        opacity: root.showsPieces ? 0 : 1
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
        // A selection made with the mouse takes the keyboard, so that Ctrl+C copies it.
        onSelectedTextChanged: if (selectedText !== "" && !activeFocus) forceActiveFocus()
        onLinkActivated: link => whole.openLink(link)
        Accessible.ignored: true

        HoverHandler {
            cursorShape: edit.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
        }
    }

    Text {
        id: note
        objectName: "cutNote"
        y: (root.showsPieces ? pieces.height : edit.height) + 10
        width: root.width
        visible: root.cutNote !== ""
        text: root.cutNote
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: edit.font.family
        font.pixelSize: edit.font.pixelSize
        font.italic: true
        color: Theme.warning
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    MarkdownText {
        id: whole
        document: edit.textDocument
        font: edit.font
        lineSpacing: 6
        accentColor: Theme.gold
        headingFamily: Theme.serifFamily
    }

    Connections {
        target: root.streaming ? root.interpreter : null
        function onAppended(piece) {
            chunks.append(piece)
        }
        // A new run starts with an empty answer.
        function onTextChanged() {
            if (!root.interpreter.hasText && chunks.text !== "")
                chunks.text = ""
        }
    }
}

import QtQuick
import Velamora

// The keys a desktop user expects of every window of the app: Ctrl+Q (Cmd+Q) quits; Ctrl++, Ctrl+- and Ctrl+0 make
// all text larger, smaller and normal. The text size is the "Textgröße" setting, kept across starts.
Item {
    id: keys

    signal quitRequested()

    Binding {
        target: Theme
        property: "textScale"
        value: AppSettings.textScale
    }

    // Qt 6.4's qmllint knows no StandardKey, though Shortcut documents it for its sequences.
    Shortcut {
        // "Ctrl+Q" is Cmd+Q on a Mac; the platforms whose own list lacks the key still get it.
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: keys.quitRequested()
    }
    // "Ctrl+=" is the plus key without Shift on many keyboards.
    Shortcut {
        sequences: [StandardKey.ZoomIn, "Ctrl+="] // qmllint disable unqualified
        context: Qt.ApplicationShortcut
        onActivated: AppSettings.enlargeText()
    }
    Shortcut {
        sequences: [StandardKey.ZoomOut] // qmllint disable unqualified
        context: Qt.ApplicationShortcut
        onActivated: AppSettings.shrinkText()
    }
    Shortcut {
        sequence: "Ctrl+0"
        context: Qt.ApplicationShortcut
        onActivated: AppSettings.resetText()
    }
}

pragma Singleton
import QtQuick

// The colours and fonts every screen shares. Sizes are in points, which Qt Quick draws as logical pixels.
QtObject {
    readonly property color night: Qt.rgba(15 / 255, 12 / 255, 27 / 255, 1)
    readonly property color violet: Qt.rgba(0.17, 0.12, 0.31, 1)
    readonly property color gold: Qt.rgba(212 / 255, 175 / 255, 55 / 255, 1)
    // The card front's ink and the two ends of its paper.
    readonly property color ink: Qt.rgba(0.24, 0.16, 0.10, 1)
    readonly property color paperTop: Qt.rgba(0.98, 0.94, 0.84, 1)
    readonly property color paperBottom: Qt.rgba(0.91, 0.83, 0.67, 1)
    // Secondary text on the dark backgrounds and a destructive action's red, both above 4.5:1 on night.
    readonly property color muted: "#a9a2c0"
    readonly property color danger: "#ff7b7b"
    // Hints beside a field, a shade brighter than muted; a wrong entry or a failure; a finished step.
    readonly property color hint: "#c9c2dc"
    readonly property color warning: "orange"
    readonly property color success: "#5fc97e"

    // Surfaces: the sheets and second windows, the sidebar, text fields, and the controls' faces and bevels. Each
    // window names them in its palette, since a window does not inherit another window's colours.
    readonly property color sheet: "#1b1726"
    readonly property color sidebar: "#15112a"
    readonly property color field: "#1a1530"
    readonly property color buttonFace: "#2b1f4f"
    readonly property color bevelMid: "#3a3258"
    readonly property color bevelDark: "#0a0814"
    readonly property color bevelLight: "#4a4070"
    readonly property color disabledText: "#7a7394"

    // Gives a window's palette (`palette` of its window or its root control) the app's colours over `background`.
    // Every window calls it once as it is made, since a window does not inherit another window's colours.
    function paintWindow(palette, background) {
        palette.window = background
        palette.windowText = "white"
        palette.base = field
        palette.text = "white"
        palette.button = buttonFace
        palette.buttonText = "white"
        palette.highlight = gold
        palette.highlightedText = night
        palette.mid = bevelMid
        palette.dark = bevelDark
        palette.light = bevelLight
    }

    // The platform's serif design for headings: the system's own serif where it has one, else the serif that
    // fontconfig offers under the generic name.
    readonly property string serifFamily: {
        const installed = Qt.fontFamilies()
        for (const family of ["New York", "Georgia", "DejaVu Serif", "Noto Serif", "Liberation Serif"]) {
            if (installed.indexOf(family) >= 0)
                return family
        }
        return "serif"
    }

    // The platform's colour emoji font. Qt 6.4 ignores the emoji variation selector when it falls back to another
    // font, so a symbol like the heart would come out as a plain text glyph without it.
    readonly property string emojiFamily: {
        const installed = Qt.fontFamilies()
        for (const family of ["Apple Color Emoji", "Segoe UI Emoji", "Noto Color Emoji"]) {
            if (installed.indexOf(family) >= 0)
                return family
        }
        return Qt.application.font.family
    }

    // How much larger than normal all text is drawn (the "Textgröße" setting); the main window keeps it.
    property real textScale: 1
    // A text size of the design at the chosen scale.
    function px(size) {
        return Math.round(size * textScale)
    }
    // The size of the controls' own text (menus, fields, lists) at the chosen scale.
    // Qt 6.4's qmllint looks for font on the core application object, not on Qt Quick's, which has it.
    readonly property real controlPointSize: (Qt.application.font.pointSize > 0 // qmllint disable type
                                              ? Qt.application.font.pointSize : 10) * textScale // qmllint disable type

    function heading(size) {
        return Qt.font({ family: serifFamily, pixelSize: px(size), weight: Font.Medium })
    }
    // The default family; weight is optional (a Font.* weight), for the few texts that need another.
    function text(size, weight) {
        // Qt 6.4's qmllint looks for font on the core application object, not on Qt Quick's, which has it.
        return Qt.font({ family: Qt.application.font.family, pixelSize: px(size), // qmllint disable type
                         weight: weight === undefined ? Font.Normal : weight })
    }
}

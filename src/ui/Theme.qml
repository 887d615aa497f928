pragma Singleton
import QtQuick

// The shared colours and fonts. (Placeholder values; the full theme follows.)
QtObject {
    readonly property color night: Qt.rgba(15 / 255, 12 / 255, 27 / 255, 1)
    readonly property color violet: Qt.rgba(0.17, 0.12, 0.31, 1)
    readonly property color gold: Qt.rgba(212 / 255, 175 / 255, 55 / 255, 1)
    readonly property color ink: Qt.rgba(0.24, 0.16, 0.10, 1)
    readonly property color paperTop: Qt.rgba(0.98, 0.94, 0.84, 1)
    readonly property color paperBottom: Qt.rgba(0.91, 0.83, 0.67, 1)

    function heading(size) {
        return Qt.font({ family: "serif", pixelSize: size, weight: Font.Medium })
    }
    function text(size) {
        return Qt.font({ pixelSize: size })
    }
}

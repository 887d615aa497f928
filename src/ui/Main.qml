import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Window
import Velamora

// The one main window: the journal in the sidebar, a reading or the new-reading form beside it.
QQC2.ApplicationWindow {
    id: root

    required property Journal journal
    required property Interpreter interpreter

    // Raised for the settings shortcut and the reading screen's gear button.
    signal settingsRequested()

    title: qsTr("Velamora")
    width: 1180
    height: 900
    minimumWidth: 900
    minimumHeight: 640
    visible: true
    color: "#0f0c1b"

    palette.window: "#0f0c1b"
    palette.windowText: "white"
    palette.base: "#1a1530"
    palette.text: "white"
    palette.button: "#2b1f4f"
    palette.buttonText: "white"
    palette.highlight: "#d4af37"
    palette.highlightedText: "#0f0c1b"
    palette.placeholderText: "#9a93b0"
    palette.mid: "#3a3258"
    palette.dark: "#0a0814"
    palette.light: "#4a4070"

    ContentView {
        id: content
        objectName: "content"
        anchors.fill: parent
        journal: root.journal
        interpreter: root.interpreter
        onSettingsRequested: root.settingsRequested()
    }

    Shortcut {
        sequences: [StandardKey.Preferences, "Ctrl+,"]
        context: Qt.ApplicationShortcut
        onActivated: root.settingsRequested()
    }

    onSettingsRequested: {
        settingsWindow.wanted = true
        settingsWindow.show()
        settingsWindow.raise()
        settingsWindow.requestActivate()
    }

    // Without a dock or an application menu to bring the window back, a hidden main window would strand the
    // process; every change is saved already, so closing it ends the application.
    onClosing: if (Qt.platform.os !== "osx") Qt.quit()

    Window {
        id: settingsWindow
        objectName: "settingsWindow"
        title: qsTr("Einstellungen")
        width: 520
        height: 680
        visible: false
        color: "#1b1726"

        // Built when first asked for: most starts never open the settings, and the window should come up fast.
        property bool wanted: false

        Loader {
            anchors.fill: parent
            active: settingsWindow.wanted
            sourceComponent: SettingsView {}
        }
    }
}

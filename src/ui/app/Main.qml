pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Window
import Velamora

// The one main window: the journal in the sidebar, a reading or the new-reading form beside it.
QQC2.ApplicationWindow {
    id: root

    required property Journal journal
    required property Interpreter interpreter
    // Where the user is in the window; main.cpp hands in the application's own.
    property Navigation navigation: Navigation {
        journal: root.journal
    }

    // Raised for the settings shortcut and the reading screen's gear button.
    signal settingsRequested()

    // A screen that reports no size yet leaves the wanted size alone.
    function fitted(wanted, available) {
        return available > 0 ? Math.min(wanted, available) : wanted
    }

    title: qsTr("Velamora")
    // Never larger than the screen's free area, minimum included: on a small or strongly scaled screen the window
    // would otherwise reach under the panels or off the screen.
    width: fitted(1180, Screen.desktopAvailableWidth)
    height: fitted(900, Screen.desktopAvailableHeight)
    minimumWidth: fitted(900, Screen.desktopAvailableWidth)
    minimumHeight: fitted(640, Screen.desktopAvailableHeight)
    visible: true
    color: Theme.night

    Component.onCompleted: Theme.paintWindow(palette, Theme.night)
    palette.placeholderText: Theme.muted
    // The controls' own text follows the chosen size as the screens' texts do.
    font.pointSize: Theme.controlPointSize

    ContentView {
        id: content
        objectName: "content"
        anchors.fill: parent
        journal: root.journal
        interpreter: root.interpreter
        navigation: root.navigation
        onSettingsRequested: root.settingsRequested()
    }

    Shortcut {
        // Qt 6.4's qmllint knows no StandardKey, though Shortcut documents it for its sequences.
        sequences: [StandardKey.Preferences, "Ctrl+,"] // qmllint disable unqualified
        context: Qt.ApplicationShortcut
        onActivated: root.settingsRequested()
    }

    // Ctrl+Q, and the text size: Ctrl++, Ctrl+-, Ctrl+0.
    WindowKeys {
        onQuitRequested: Qt.quit()
    }

    // Made when first asked for: most starts never open the settings, and the window should come up fast.
    property Window settingsWindow: null
    onSettingsRequested: {
        if (!root.settingsWindow)
            root.settingsWindow = settingsComponent.createObject(root) as Window
        root.settingsWindow.show()
        root.settingsWindow.raise()
        root.settingsWindow.requestActivate()
    }

    // Without a dock or an application menu to bring the window back, a hidden main window would strand the
    // process; every change is saved already, so closing it ends the application.
    onClosing: if (Qt.platform.os !== "osx") Qt.quit()

    Component {
        id: settingsComponent

        Window {
            id: settings
            objectName: "settingsWindow"
            title: qsTr("Einstellungen")
            width: 520
            // As tall as the settings are, so that none hides below the edge; a smaller screen scrolls them.
            height: root.fitted(Math.max(680, settingsView.implicitHeight), Screen.desktopAvailableHeight)
            visible: false
            color: Theme.sheet

            // Closes as a settings window does: Escape, and the platform's close-window keys (Ctrl+W, Cmd+W).
            // Escape is a key handler, not a shortcut, so an open pop-up list or the setup sheet takes it first.
            Shortcut {
                sequences: [StandardKey.Close] // qmllint disable unqualified
                onActivated: settings.close()
            }

            SettingsView {
                id: settingsView
                anchors.fill: parent
                journal: root.journal
                interpreter: root.interpreter
                // Takes the keyboard when nothing in the window has it, so that Escape arrives here.
                focus: true
                Keys.onEscapePressed: settings.close()
            }
        }
    }
}

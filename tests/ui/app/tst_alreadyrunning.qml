import QtQuick
import QtTest
import Velamora

// The message of a second start whose running app did not answer: a screen reader reads it, and every usual key
// and the button close it.
TestCase {
    id: test
    name: "AlreadyRunning"
    when: windowShown

    Component {
        id: messageComponent
        AlreadyRunning {
            message: "Velamora läuft bereits."
        }
    }

    // The message takes the keyboard itself, on its button. Its "active" says little here: a window the test creates
    // belongs to the test's window, whose activity it reports.
    function makeWindow() {
        const win = createTemporaryObject(messageComponent, test)
        verify(win)
        tryCompare(findChild(win.contentItem, "ok"), "activeFocus", true)
        return win
    }

    function test_readable() {
        const win = makeWindow()
        const message = findChild(win.contentItem, "message")
        compare(message.text, "Velamora läuft bereits.")
        compare(message.Accessible.role, Accessible.StaticText)
        compare(message.Accessible.name, "Velamora läuft bereits.")
        verify(!message.truncated)
        compare(findChild(win.contentItem, "ok").Accessible.name, "OK")
        compare(win.title, "Velamora")
    }

    function test_closes_data() {
        return [
            { tag: "Return", key: Qt.Key_Return },
            { tag: "Enter", key: Qt.Key_Enter },
            { tag: "Escape", key: Qt.Key_Escape },
            { tag: "Space on the button", key: Qt.Key_Space },
            { tag: "click on the button" },
        ]
    }

    function test_closes(data) {
        const win = makeWindow()
        if (data.key === undefined)
            mouseClick(findChild(win.contentItem, "ok"))
        else
            keyClick(data.key)
        tryCompare(win, "visible", false)
    }
}

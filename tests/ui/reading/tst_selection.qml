import QtQuick
import QtTest
import Velamora
import VelamoraTest

// The interpretation is text to take away: selected with the mouse in the scrolling reading screen, copied with Ctrl+C.
TestCase {
    id: test
    name: "Selection"
    width: 1180
    height: 900
    visible: true
    when: windowShown

    Component {
        id: contentComponent
        ContentView {
            width: 1180
            height: 900
        }
    }

    function test_selectAndCopy() {
        const journal = Fixtures.journal()
        const view = createTemporaryObject(contentComponent, test,
                                           { journal: journal, interpreter: Fixtures.interpreter(journal) })
        const reading = Fixtures.deckReading([1, 2, 3], "Auswahl")
        journal.addReading(reading)
        Fixtures.setInterpretation(journal, reading.readingID, "Der Reiter bringt Bewegung in die Sache.\n\nMehr.")
        view.navigation.selection = reading.readingID
        const text = findChild(view, "interpretation")
        tryCompare(text.Accessible, "name", "Der Reiter bringt Bewegung in die Sache.\nMehr.")
        waitForRendering(view)
        view.reveal(text)
        waitForRendering(view)
        const scrolled = view.flickable.contentY

        const from = text.positionToRectangle(text.plainText.indexOf("Reiter"))
        const to = text.positionToRectangle(text.plainText.indexOf(" in die"))
        const y = from.y + from.height / 2
        mousePress(text, from.x + 1, y)
        for (let x = from.x + 10; x < to.x; x += 10)
            mouseMove(text, x, y)
        mouseMove(text, to.x, y)
        mouseRelease(text, to.x, y)
        // The drag selected rather than scrolled.
        compare(view.flickable.contentY, scrolled)
        Fixtures.setClipboardText("")
        keyClick(Qt.Key_C, Qt.ControlModifier)
        compare(Fixtures.clipboardText(), "Reiter bringt Bewegung")
    }
}

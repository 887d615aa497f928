import QtQuick
import QtQuick.Controls as QQC2
import QtTest
import Velamora
import VelamoraTest

// Notes on the reading screen: saved after a pause in typing and when the reading is left, marked in the sidebar,
// found by the search, and back when the reading is opened again.
TestCase {
    id: test
    name: "Notes"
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

    function notesField(view) {
        return findChild(findChild(view, "readingView"), "notesField")
    }

    function test_notes() {
        const journal = Fixtures.journal()
        const view = createTemporaryObject(contentComponent, test,
                                           { journal: journal, interpreter: Fixtures.interpreter(journal) })
        const a = Fixtures.deckReading([1, 2, 3], "Umzug")
        journal.addReading(a)
        journal.addReading(Fixtures.deckReading([4, 5, 6], "Beruf"))
        view.navigation.selection = a.readingID
        const list = findChild(view, "sidebar")
        const row = () => list.itemAtIndex(1)
        tryVerify(() => notesField(view) && row())
        compare(notesField(view).placeholderText, "Was ist daraus geworden?")
        compare(notesField(view).Accessible.name, "Notizen")
        verify(!findChild(row(), "notesMark").visible)

        notesField(view).forceActiveFocus()
        for (const c of "Umgezogen")
            keyClick(c)
        compare(journal.reading(a.readingID).notes, "", "not saved on every key")
        tryVerify(() => journal.reading(a.readingID).notes === "Umgezogen", 5000)
        verify(findChild(row(), "notesMark").visible)
        verify(row().Accessible.name.endsWith(", mit Notizen"))

        // Leaving the reading saves what was typed since, at once.
        keyClick(Qt.Key_Return)
        for (const c of "Mai")
            keyClick(c)
        view.navigation.selection = ""
        compare(journal.reading(a.readingID).notes, "Umgezogen\nMai")
        compare(Fixtures.reopen(journal).reading(a.readingID).notes, "Umgezogen\nMai")

        view.navigation.selection = a.readingID
        tryVerify(() => notesField(view))
        compare(notesField(view).text, "Umgezogen\nMai")

        // Tab leaves the notes as it is, and Shift+Tab comes back.
        notesField(view).forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(!notesField(view).activeFocus)
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        verify(notesField(view).activeFocus)
        compare(notesField(view).text, "Umgezogen\nMai")

        const field = findChild(view, "searchField")
        field.forceActiveFocus()
        for (const c of "mai")
            keyClick(c)
        list.forceLayout()
        compare(list.count, 1)
        compare(list.itemAtIndex(0).title, "Umzug")

        // Emptied notes take their mark with them.
        notesField(view).forceActiveFocus()
        notesField(view).selectAll()
        keyClick(Qt.Key_Delete)
        view.navigation.selection = ""
        compare(journal.reading(a.readingID).notes, "")
        compare(list.count, 0)
    }
}

import QtQuick
import QtTest
import Velamora
import VelamoraTest

// The main window's content: sidebar order, selection, deleting, and the form's base.
TestCase {
    id: test
    name: "ContentView"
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

    function makeView() {
        const journal = Fixtures.journal()
        const view = createTemporaryObject(contentComponent, test,
                                           { journal: journal, interpreter: Fixtures.interpreter() })
        verify(view)
        return view
    }

    function sidebarTitles(view) {
        const list = findChild(view, "sidebar")
        const titles = []
        for (let i = 0; i < list.count; ++i) {
            list.currentIndex = -1
            titles.push(list.itemAtIndex(i) ? list.itemAtIndex(i).title : "?")
        }
        return titles
    }

    function test_emptyJournal() {
        const view = makeView()
        compare(view.selection, "")
        verify(!view.showsReading)
        verify(findChild(view, "newReadingForm"))
    }

    function test_sidebarOrderWithFollowUps() {
        const view = makeView()
        const a = Fixtures.deckReading([1, 2, 3], "A")
        view.journal.addReading(a)
        const b = Fixtures.deckReading([4, 5, 6], "B")
        view.journal.addReading(b)
        view.journal.addReading(Fixtures.deckReading([7, 8, 9], "A1", a.readingID))
        view.journal.addReading(Fixtures.deckReading([7, 8, 10], "A2", a.readingID))
        // A follow-up whose base is missing stays reachable as a row of its own.
        view.journal.addReading(Fixtures.deckReading([7, 8, 11], "Waise", "00000000-0000-0000-0000-0000000000AA"))
        tryCompare(findChild(view, "sidebar"), "count", 5)
        compare(sidebarTitles(view), ["Waise", "B", "A", "A1", "A2"])
        verify(findChild(view, "sidebar").itemAtIndex(3).indented)
        verify(!findChild(view, "sidebar").itemAtIndex(0).indented)
    }

    function test_finishSelectAndNewID() {
        const view = makeView()
        const r = Fixtures.deckReading([1, 2, 3], "Neu")
        view.finishReading(r)
        compare(view.selection, r.readingID)
        compare(view.newID, r.readingID)
        verify(view.showsReading)
        const other = Fixtures.deckReading([4, 5, 6], "Andere")
        view.journal.addReading(other)
        view.selection = other.readingID
        compare(view.newID, "")
        view.selection = r.readingID
        compare(view.newID, "")
    }

    function test_deleteSelectedAndUnselected() {
        const view = makeView()
        const a = Fixtures.deckReading([1, 2, 3], "A")
        const b = Fixtures.deckReading([4, 5, 6], "B")
        view.journal.addReading(a)
        view.journal.addReading(b)
        view.journal.addReading(Fixtures.deckReading([7, 8, 9], "A1", a.readingID))
        view.selection = b.readingID

        // Not selected: the selection stays.
        view.toDelete = view.journal.reading(a.readingID)
        verify(findChild(view, "deleteDialog").visible)
        view.confirmDelete()
        compare(view.journal.count, 1)
        compare(view.selection, b.readingID)
        compare(view.toDelete, null)

        // Selected: the form comes back.
        view.toDelete = view.journal.reading(b.readingID)
        view.confirmDelete()
        compare(view.journal.count, 0)
        compare(view.selection, "")
        verify(!findChild(view, "deleteDialog").visible)
    }

    function test_contextMenuAsksToDelete() {
        const view = makeView()
        const a = Fixtures.deckReading([1, 2, 3], "A")
        view.journal.addReading(a)
        const list = findChild(view, "sidebar")
        tryVerify(() => list.itemAtIndex(0))
        const row = list.itemAtIndex(0)
        // Each opening makes a menu of its own, gone again once closed.
        for (let round = 0; round < 2; ++round) {
            const menu = row.openMenu(16, row.height / 2)
            tryCompare(menu, "opened", true)
            menu.itemAt(0).triggered()
            tryCompare(menu, "visible", false)
            compare(view.toDelete.readingID, a.readingID)
            findChild(view, "deleteDialog").reject()
            compare(view.toDelete, null)
        }
        compare(view.journal.count, 1)
    }

    function test_cancelDeleteKeepsEverything() {
        const view = makeView()
        const a = Fixtures.deckReading([1, 2, 3], "A")
        view.journal.addReading(a)
        view.toDelete = view.journal.reading(a.readingID)
        const dialog = findChild(view, "deleteDialog")
        tryCompare(dialog, "opened", true)
        dialog.reject()
        compare(view.toDelete, null)
        compare(view.journal.count, 1)
        verify(!dialog.visible)
    }

    function test_followUpAndNewReading() {
        const view = makeView()
        const a = Fixtures.deckReading([1, 2, 3], "A")
        view.journal.addReading(a)
        view.selection = a.readingID
        view.followUp(view.journal.reading(a.readingID))
        compare(view.selection, "")
        compare(view.followUpTo.readingID, a.readingID)
        compare(findChild(view, "newReadingForm").base.readingID, a.readingID)
        view.startNewReading()
        compare(view.followUpTo, null)
        compare(findChild(view, "newReadingForm").base, null)

        // Selecting a row drops a pending follow-up.
        view.followUp(view.journal.reading(a.readingID))
        view.selection = a.readingID
        compare(view.followUpTo, null)
    }

    function test_deletingTheBaseOfAnOpenFollowUpForm() {
        const view = makeView()
        const a = Fixtures.deckReading([1, 2, 3], "A")
        view.journal.addReading(a)
        view.followUp(view.journal.reading(a.readingID))
        view.toDelete = view.journal.reading(a.readingID)
        view.confirmDelete()
        compare(view.followUpTo, null)
        compare(findChild(view, "newReadingForm").base, null)
    }
}

import QtQuick
import QtQuick.Controls as QQC2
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
                                           { journal: journal, interpreter: Fixtures.interpreter(journal) })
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
        compare(view.navigation.selection, "")
        verify(!view.navigation.showsReading)
        verify(findChild(view, "newReadingForm"))
    }

    function questionField(view) {
        return findChild(findChild(view, "newReadingForm"), "questionField")
    }

    // Typing starts the topic: at start, after Ctrl+N and after the sidebar's button, from a reading and from the form.
    function test_questionHasTheKeyboard() {
        const view = makeView()
        tryVerify(() => questionField(view) && questionField(view).activeFocus)
        keyClick("W")
        compare(findChild(view, "newReadingForm").question, "W")

        const a = Fixtures.deckReading([1, 2, 3], "A")
        view.journal.addReading(a)
        const ways = [() => keySequence(StandardKey.New), () => mouseClick(findChild(view, "newReadingButton")),
                      () => findChild(view, "newReadingButton").Accessible.pressAction()]
        for (const [i, start] of ways.entries()) {
            // From a reading: a fresh form.
            view.navigation.selection = a.readingID
            verify(!findChild(view, "newReadingForm"))
            start()
            verify(questionField(view), `way ${i}`)
            verify(questionField(view).activeFocus, `way ${i} from a reading`)

            // From the form itself, with the keyboard in a number field.
            findChild(findChild(view, "newReadingForm"), "number2").forceActiveFocus()
            start()
            verify(questionField(view).activeFocus, `way ${i} from the form`)
        }
    }

    // A clicked row takes Up and Down to its neighbours and Delete to the confirmation, for its own reading.
    function test_sidebarKeys() {
        const view = makeView()
        const a = Fixtures.deckReading([1, 2, 3], "A")
        view.journal.addReading(a)
        view.journal.addReading(Fixtures.deckReading([7, 8, 9], "A1", a.readingID))
        const b = Fixtures.deckReading([4, 5, 6], "B")
        view.journal.addReading(b)
        const list = findChild(view, "sidebar")
        tryCompare(list, "count", 3)
        tryVerify(() => list.itemAtIndex(0))
        const win = test.Window.window

        // Reached by Tab without a selection: Down selects the first row, which takes the keyboard and shows it.
        findChild(view, "newReadingButton").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Tab)
        compare(view.navigation.selection, "")
        keyClick(Qt.Key_Down)
        compare(view.navigation.selection, b.readingID)
        compare(win.activeFocusItem, list.itemAtIndex(0))
        verify(list.itemAtIndex(0).visualFocus)
        // Back by Tab with a selection: the selected row has the keyboard at once.
        findChild(view, "newReadingButton").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Tab)
        compare(win.activeFocusItem, list.itemAtIndex(0))

        findChild(view, "newReadingButton").forceActiveFocus()
        mouseClick(list.itemAtIndex(0))
        compare(view.navigation.selection, b.readingID)
        compare(win.activeFocusItem, list.itemAtIndex(0))
        verify(!list.itemAtIndex(0).visualFocus, "no focus frame for the mouse")

        const titles = []
        for (const key of [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Up, Qt.Key_Up, Qt.Key_Up]) {
            keyClick(key)
            titles.push(view.journal.reading(view.navigation.selection).title)
            compare(win.activeFocusItem, list.currentItem, "the selected row keeps the keyboard")
            verify(list.currentItem.visualFocus, "and shows it")
        }
        compare(titles, ["A", "A1", "A1", "A", "B", "B"])

        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Delete)
        const dialog = findChild(view, "deleteDialog")
        tryCompare(dialog, "opened", true)
        compare(view.navigation.toDelete.readingID, a.readingID)
        compare(findChild(dialog, "deleteMessage").text, "„A“ und ihre Vertiefungen werden gelöscht.")
        // The harmless button has the keyboard.
        keyClick(Qt.Key_Space)
        tryCompare(dialog, "visible", false)
        compare(view.journal.count, 3)

        mouseClick(list.itemAtIndex(0))
        keyClick(Qt.Key_Delete)
        tryCompare(dialog, "opened", true)
        compare(findChild(dialog, "deleteMessage").text, "„B“ wird gelöscht.")
        mouseClick(findChild(dialog, "confirmDelete"))
        tryCompare(dialog, "visible", false)
        compare(view.journal.count, 2)
        compare(view.navigation.selection, "")
    }

    // Only a title cut short shows itself whole on hover.
    function test_longTitleOnHover() {
        const view = makeView()
        const whole = "Wohin führt mich der Weg durch diesen langen, dunklen Winter und was wartet danach?"
        view.journal.addReading(Fixtures.deckReading([1, 2, 3], whole))
        view.journal.addReading(Fixtures.deckReading([4, 5, 6], "Kurz"))
        const list = findChild(view, "sidebar")
        tryCompare(list, "count", 2)
        tryVerify(() => list.itemAtIndex(1))
        const plain = list.itemAtIndex(0)
        const cut = list.itemAtIndex(1)
        verify(findChild(cut, "titleLabel").truncated)
        mouseMove(plain, 20, 10)
        verify(plain.hovered)
        verify(!plain.titleTip)
        mouseMove(cut, 20, 10)
        verify(cut.hovered)
        tryVerify(() => cut.titleTip && cut.titleTip.visible)
        compare(cut.titleTip.text, whole)
    }

    // A question of megabytes from a hand-edited journal is shown cut at 2000 characters wherever it names a reading;
    // the journal keeps it whole.
    function test_overlongTitlesAreShownCut() {
        const view = makeView()
        const whole = "Wird mein neuer Job gut? ".repeat(40000)
        const shown = whole.slice(0, 2000) + "…"
        const base = Fixtures.deckReading([1, 2, 3], whole)
        view.journal.addReading(base)
        // An emoji across the cut goes as a whole.
        const followUp = Fixtures.deckReading([4, 5, 6], "a".repeat(1999) + "😀 und noch mehr", base.readingID)
        const followUpShown = "a".repeat(1999) + "…"
        view.journal.addReading(followUp)

        const list = findChild(view, "sidebar")
        tryCompare(list, "count", 2)
        compare(sidebarTitles(view), [shown, followUpShown])
        const row = list.itemAtIndex(0)
        compare(findChild(row, "titleLabel").text, shown)
        mouseMove(row, 20, 10)
        tryVerify(() => row.titleTip)
        compare(row.titleTip.text, shown)
        verify(row.Accessible.name.startsWith(shown + ", "))

        view.navigation.selection = followUp.readingID
        let screen = findChild(view, "readingView")
        compare(findChild(screen, "title").text, followUpShown)
        compare(findChild(screen, "baseLink").text, "↰ Vertiefung zu „" + shown + "“")
        compare(findChild(screen, "baseLink").Accessible.name, "Vertiefung zu „" + shown + "“")

        view.navigation.selection = base.readingID
        screen = findChild(view, "readingView")
        compare(findChild(screen, "title").text, shown)
        compare(findChild(screen, "followUpLink").text, "↳ " + followUpShown)
        compare(findChild(screen, "followUpLink").Accessible.name, followUpShown)

        view.navigation.toDelete = view.journal.reading(base.readingID)
        compare(findChild(view, "deleteMessage").text, "„" + shown + "“ und ihre Vertiefungen werden gelöscht.")
        findChild(view, "deleteDialog").reject()
        view.navigation.followUp(view.journal.reading(base.readingID))
        compare(findChild(findChild(view, "newReadingForm"), "subtitle").text,
                "Was möchtest du zu „" + shown + "“ genauer wissen?")

        compare(view.journal.reading(base.readingID).question, whole)
        verify(Fixtures.readFile(view.journal.url).includes(whole), "the file keeps the whole question")
    }

    // "Neue Legung" drops the note on a question cut short; the text stays.
    function test_newReadingDropsTheNoteOnACutQuestion() {
        const view = makeView()
        tryVerify(() => questionField(view) && questionField(view).activeFocus)
        Fixtures.setClipboardText("x".repeat(3000))
        keySequence(StandardKey.Paste)
        const hint = findChild(findChild(view, "newReadingForm"), "questionHint")
        verify(hint.visible)
        mouseClick(findChild(view, "newReadingButton"))
        verify(!hint.visible)
        compare(questionField(view).text, "x".repeat(2000))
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
        // Laid from a form scrolled down, the reading opens at its top.
        view.flickable.contentY = 400
        view.navigation.finishReading(r)
        compare(view.flickable.contentY, 0)
        compare(view.navigation.selection, r.readingID)
        compare(view.navigation.newID, r.readingID)
        verify(view.navigation.showsReading)
        const other = Fixtures.deckReading([4, 5, 6], "Andere")
        view.journal.addReading(other)
        view.navigation.selection = other.readingID
        compare(view.navigation.newID, "")
        view.navigation.selection = r.readingID
        compare(view.navigation.newID, "")
    }

    function test_deleteSelectedAndUnselected() {
        const view = makeView()
        const a = Fixtures.deckReading([1, 2, 3], "A")
        const b = Fixtures.deckReading([4, 5, 6], "B")
        view.journal.addReading(a)
        view.journal.addReading(b)
        view.journal.addReading(Fixtures.deckReading([7, 8, 9], "A1", a.readingID))
        view.navigation.selection = b.readingID

        // Not selected: the selection stays. Only a reading with follow-ups speaks of them.
        view.navigation.toDelete = view.journal.reading(b.readingID)
        const dialog = findChild(view, "deleteDialog")
        verify(dialog.visible)
        compare(findChild(dialog, "deleteTitle").text, "Diese Legung endgültig löschen?")
        compare(findChild(dialog, "deleteMessage").text, "„B“ wird gelöscht.")
        dialog.reject()
        view.navigation.toDelete = view.journal.reading(a.readingID)
        verify(dialog.visible)
        compare(findChild(dialog, "deleteTitle").text, "Diese Legung samt Vertiefungen endgültig löschen?")
        compare(findChild(dialog, "deleteMessage").text, "„A“ und ihre Vertiefungen werden gelöscht.")
        view.navigation.confirmDelete()
        compare(view.journal.count, 1)
        compare(view.navigation.selection, b.readingID)
        compare(view.navigation.toDelete, null)

        // Selected: the form comes back.
        view.navigation.toDelete = view.journal.reading(b.readingID)
        view.navigation.confirmDelete()
        compare(view.journal.count, 0)
        compare(view.navigation.selection, "")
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
            compare(view.navigation.toDelete.readingID, a.readingID)
            findChild(view, "deleteDialog").reject()
            compare(view.navigation.toDelete, null)
        }
        compare(view.journal.count, 1)
    }

    function test_cancelDeleteKeepsEverything() {
        const view = makeView()
        const a = Fixtures.deckReading([1, 2, 3], "A")
        view.journal.addReading(a)
        view.navigation.toDelete = view.journal.reading(a.readingID)
        const dialog = findChild(view, "deleteDialog")
        tryCompare(dialog, "opened", true)
        dialog.reject()
        compare(view.navigation.toDelete, null)
        compare(view.journal.count, 1)
        verify(!dialog.visible)
    }

    function test_followUpAndNewReading() {
        const view = makeView()
        const a = Fixtures.deckReading([1, 2, 3], "A")
        view.journal.addReading(a)
        view.navigation.selection = a.readingID
        view.navigation.followUp(view.journal.reading(a.readingID))
        compare(view.navigation.selection, "")
        compare(view.navigation.followUpTo.readingID, a.readingID)
        compare(findChild(view, "newReadingForm").base.readingID, a.readingID)
        view.startNewReading()
        compare(view.navigation.followUpTo, null)
        compare(findChild(view, "newReadingForm").base, null)

        // Selecting a row drops a pending follow-up.
        view.navigation.followUp(view.journal.reading(a.readingID))
        view.navigation.selection = a.readingID
        compare(view.navigation.followUpTo, null)
    }

    function test_deletingTheBaseOfAnOpenFollowUpForm() {
        const view = makeView()
        const a = Fixtures.deckReading([1, 2, 3], "A")
        view.journal.addReading(a)
        view.navigation.followUp(view.journal.reading(a.readingID))
        view.navigation.toDelete = view.journal.reading(a.readingID)
        view.navigation.confirmDelete()
        compare(view.navigation.followUpTo, null)
        compare(findChild(view, "newReadingForm").base, null)
    }
}

import QtQuick
import QtQuick.Controls as QQC2
import QtTest
import Velamora
import VelamoraTest

// The sidebar's search field: the keys that reach and clear it, the narrowed list, and the selection it leaves alone.
TestCase {
    id: test
    name: "Search"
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

    // The rows as "title", "  title" for a follow-up, "(title)" when dimmed.
    function rows(view) {
        const list = findChild(view, "sidebar")
        list.forceLayout()
        const shown = []
        for (let i = 0; i < list.count; ++i) {
            const row = list.itemAtIndex(i)
            if (!row) {
                shown.push("?")
                continue
            }
            const title = row.dimmed ? "(" + row.title + ")" : row.title
            shown.push(row.indented ? "  " + title : title)
        }
        return shown
    }

    function type(text) {
        for (const c of text)
            keyClick(c)
    }

    function test_typingNarrowsTheList() {
        const view = makeView()
        const a = Fixtures.deckReading([1, 2, 3], "Umzug nach Bärlin")
        const b = Fixtures.deckReading([7, 8, 10], "Neue Arbeit")
        view.journal.addReading(a)
        view.journal.addReading(b)
        view.journal.addReading(Fixtures.deckReading([11, 12, 13], "Sommerfest", a.readingID))
        view.navigation.selection = b.readingID
        const list = findChild(view, "sidebar")
        const field = findChild(view, "searchField")
        compare(field.Accessible.name, "Legungen durchsuchen")
        compare(field.placeholderText, "Suchen")
        compare(rows(view), ["Neue Arbeit", "Umzug nach Bärlin", "  Sommerfest"])

        keySequence(StandardKey.Find)
        verify(field.activeFocus)
        type("BARL")
        compare(rows(view), ["Umzug nach Bärlin"])
        // The selected reading stays on show while its row is filtered out.
        compare(view.navigation.selection, b.readingID)
        compare(list.currentIndex, -1)
        verify(!findChild(view, "nothingFound").visible)

        field.selectAll()
        type("sommer")
        compare(rows(view), ["(Umzug nach Bärlin)", "  Sommerfest"])

        type("xyz")
        compare(rows(view), [])
        verify(findChild(view, "nothingFound").visible)
        compare(findChild(view, "nothingFound").text, "Keine Legung gefunden.")

        // Escape empties the field and brings every row back, with the selection where it was.
        keyClick(Qt.Key_Escape)
        compare(field.text, "")
        compare(rows(view), ["Neue Arbeit", "Umzug nach Bärlin", "  Sommerfest"])
        compare(view.navigation.selection, b.readingID)
        compare(list.currentIndex, 0)
        verify(!findChild(view, "nothingFound").visible)

        // Ctrl+F from elsewhere selects what was typed, so the next search replaces it.
        type("arbeit")
        findChild(view, "newReadingButton").forceActiveFocus()
        keySequence(StandardKey.Find)
        verify(field.activeFocus)
        type("umzug")
        compare(field.text, "umzug")
        compare(rows(view), ["Umzug nach Bärlin"])
    }

    // A reading added while a search is on appears only when it matches.
    function test_newReadingsAreSearched() {
        const view = makeView()
        const field = findChild(view, "searchField")
        field.forceActiveFocus()
        type("garten")
        view.journal.addReading(Fixtures.deckReading([1, 2, 3], "Beruf"))
        compare(rows(view), [])
        view.journal.addReading(Fixtures.deckReading([4, 5, 6], "Gärten im Mai"))
        compare(rows(view), ["Gärten im Mai"])
    }

    // A card's menu narrows the list to the readings holding it, as drawn card, quintessence or root, shown as a chip
    // that brings every row back; a search still narrows further.
    function test_cardChip() {
        const view = makeView()
        const a = Fixtures.deckReading([1, 2, 3], "Reise")
        const b = Fixtures.deckReading([4, 5, 7], "Haus")
        view.journal.addReading(a)
        view.journal.addReading(b)
        view.journal.addReading(Fixtures.deckReading([9, 10, 11], "Umzug"))
        view.navigation.selection = b.readingID
        const chip = findChild(view, "cardChip")
        verify(!chip.visible)

        const reading = findChild(view, "readingView")
        const area = findChild(findChild(reading, "card0"), "cardMenuArea")
        mouseClick(area, area.width / 2, area.height / 2, Qt.RightButton)
        const menu = findChild(area, "cardMenu")
        verify(menu)
        tryCompare(menu, "opened", true)
        compare(menu.itemAt(0).text, "Legungen mit dieser Karte")
        mouseClick(menu.itemAt(0))
        compare(rows(view), ["Haus"])
        verify(chip.visible)
        compare(findChild(chip, "chipLabel").text, Cards.card(4).symbol + " Das Haus")
        compare(findChild(chip, "removeChip").Accessible.name, "Filter „Das Haus“ entfernen")
        compare(view.navigation.selection, b.readingID)

        // The quintessence counts: the one of 4, 5, 7 is 16.
        compare(b.essence, 16)
        findChild(findChild(reading, "card3"), "cardMenuArea").filterRequested(16)
        compare(rows(view), ["Haus"])
        compare(findChild(chip, "chipLabel").text, Cards.card(16).symbol + " Die Sterne")

        findChild(view, "searchField").forceActiveFocus()
        type("zzz")
        compare(rows(view), [])
        keyClick(Qt.Key_Escape)
        compare(rows(view), ["Haus"])

        mouseClick(findChild(chip, "removeChip"))
        verify(!chip.visible)
        compare(rows(view), ["Umzug", "Haus", "Reise"])
        compare(view.navigation.selection, b.readingID)
        compare(findChild(view, "sidebar").currentIndex, 1)
    }

    // A face-up card stays in the focus chain, and its menu opens from the keyboard; a left click leaves it closed.
    function test_cardMenuByKeyboard_data() {
        return [
            { tag: "menu key", key: Qt.Key_Menu, modifiers: Qt.NoModifier },
            { tag: "Shift+F10", key: Qt.Key_F10, modifiers: Qt.ShiftModifier },
            { tag: "Return", key: Qt.Key_Return, modifiers: Qt.NoModifier },
            { tag: "Space", key: Qt.Key_Space, modifiers: Qt.NoModifier },
        ]
    }

    function test_cardMenuByKeyboard(data) {
        const view = makeView()
        const b = Fixtures.deckReading([4, 5, 7], "Haus")
        view.journal.addReading(Fixtures.deckReading([1, 2, 3], "Reise"))
        view.journal.addReading(b)
        view.navigation.selection = b.readingID
        const card = findChild(findChild(findChild(view, "readingView"), "card1"), "card")
        const area = findChild(findChild(findChild(view, "readingView"), "card1"), "cardMenuArea")
        verify(card.enabled)
        mouseClick(card)
        verify(!findChild(area, "cardMenu"))

        card.forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key, data.modifiers)
        const menu = findChild(area, "cardMenu")
        verify(menu)
        tryCompare(menu, "opened", true)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        compare(rows(view), ["Haus"])
        compare(findChild(findChild(view, "cardChip"), "chipLabel").text, Cards.card(5).symbol + " Der Baum")
    }
}

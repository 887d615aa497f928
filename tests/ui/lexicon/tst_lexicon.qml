import QtQuick
import QtTest
import Velamora
import VelamoraTest

// The card lexicon in the main window: opened by Ctrl+K and from the sidebar, searched by its own field, a card's page
// with the lexicon's texts, and the user's own words kept through a restart.
TestCase {
    id: test
    name: "Lexicon"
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

    function makeView(journal) {
        const view = createTemporaryObject(contentComponent, test,
                                           { journal: journal, interpreter: Fixtures.interpreter(journal) })
        verify(view)
        return view
    }

    function shownCards(lexicon) {
        const list = findChild(lexicon, "cardList")
        const numbers = []
        for (let i = 0; i < list.children.length; ++i) {
            const name = list.children[i].objectName
            if (name.startsWith("tile"))
                numbers.push(Number(name.slice(4)))
        }
        return numbers.sort((a, b) => a - b)
    }

    function test_searchAndPages() {
        const journal = Fixtures.journal()
        const view = makeView(journal)
        keyClick(Qt.Key_K, Qt.ControlModifier)
        const lexicon = findChild(view, "lexiconView")
        verify(lexicon, "Ctrl+K opens the lexicon")
        const search = findChild(lexicon, "lexiconSearch")
        tryVerify(() => search.activeFocus, 2000, "the search has the keyboard")
        compare(shownCards(lexicon).length, 36)

        // Name, keyword and traditional meaning, without regard to case and diacritics.
        // The English names too: readers know the cards by both.
        const cases = [["schlange", [7]], ["MAUSE", [23]], ["Rivalin", [7]], ["7", [7]], ["crossroads", [22]],
                       ["qqqq", []]]
        for (const [query, expected] of cases) {
            search.text = query
            compare(shownCards(lexicon), expected, query)
        }
        // Nothing found: the line says so right under the search, not at the foot of the empty page.
        const nothing = findChild(lexicon, "noCardFound")
        verify(nothing.visible)
        waitForRendering(lexicon)
        const below = nothing.mapToItem(search, 0, 0).y - search.height
        verify(below >= 0 && below < 80, below)

        // Return opens the first card found; its page holds the catalogue and the lexicon's texts.
        search.text = "schlange"
        search.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(view.navigation.lexiconCard, 7)
        const page = findChild(lexicon, "cardPage")
        verify(page.visible)
        verify(!findChild(lexicon, "cardList").visible)
        compare(findChild(page, "cardTitle").Accessible.role, Accessible.Heading)
        compare(findChild(page, "shortMeaning").text, Cards.card(7).shortMeaning)
        compare(findChild(page, "part0").text, Lexicon.knowledge(7).meaning)
        verify(findChild(page, "part0").text.length > 80)
        compare(findChild(page, "part4").text, "♣ Dame")
        compare(findChild(page, "part4").Accessible.name, "Kreuz Dame")

        // Next and previous walk the deck, and stop at its ends.
        findChild(page, "nextCard").clicked()
        compare(view.navigation.lexiconCard, 8)
        compare(findChild(page, "part4").text, "♦ 9")
        view.navigation.lexiconCard = 36
        verify(!findChild(page, "nextCard").enabled)
        findChild(page, "backToList").clicked()
        compare(view.navigation.lexiconCard, 0)
        verify(findChild(lexicon, "cardList").visible)

        // The sidebar's button opens it too, and a reading leaves it.
        view.navigation.startNewReading()
        verify(!findChild(view, "lexiconView"))
        findChild(view, "lexiconButton").clicked()
        verify(findChild(view, "lexiconView"))
    }

    // The arrow keys walk the tiles as they lie: Left and Right one by one, Up and Down by a row, and Down from a row
    // above a shorter last row lands on the last tile.
    function test_arrowKeysWalkTheTiles() {
        const view = makeView(Fixtures.journal())
        view.navigation.showLexicon(0)
        const lexicon = findChild(view, "lexiconView")
        waitForRendering(lexicon)
        const tile = n => findChild(lexicon, "tile" + n)
        // A width at which the last row is shorter than the others.
        let columns = lexicon.columns()
        for (const width of [1040, 1000, 1080, 980, 1100]) {
            if (36 % columns !== 0)
                break
            view.width = width
            waitForRendering(lexicon)
            columns = lexicon.columns()
        }
        verify(columns > 1 && 36 % columns !== 0, columns)
        tile(1).forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Right)
        verify(tile(2).activeFocus)
        keyClick(Qt.Key_Down)
        verify(tile(2 + columns).activeFocus)
        compare(tile(2 + columns).y, tile(2).y + tile(2).height + 10)
        keyClick(Qt.Key_Up)
        verify(tile(2).activeFocus)
        keyClick(Qt.Key_Up)
        verify(tile(2).activeFocus, "nothing above the first row")
        const lastFull = Math.floor(36 / columns) * columns
        tile(lastFull).forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Down)
        verify(tile(36).activeFocus)
    }

    function test_ownWordsAreKept() {
        const journal = Fixtures.journal()
        let view = makeView(journal)
        view.navigation.showLexicon(12)
        let page = findChild(findChild(view, "lexiconView"), "cardPage")
        const field = findChild(page, "ownMeaningField")
        compare(field.text, "")
        field.forceActiveFocus()
        keyClick(Qt.Key_T)
        keyClick(Qt.Key_E)
        keyClick(Qt.Key_L)
        compare(journal.ownMeanings.text(12), "tel")
        field.text = "Telefonate mit Oma"
        compare(journal.ownMeanings.text(12), "Telefonate mit Oma")

        // The own words are searched as well.
        view.navigation.lexiconCard = 0
        const lexicon = findChild(view, "lexiconView")
        findChild(lexicon, "lexiconSearch").text = "mit oma"
        compare(shownCards(lexicon), [12])

        // Another card shows its own words, not those of the card before.
        view.navigation.lexiconCard = 13
        compare(findChild(page, "ownMeaningField").text, "")

        // After a restart of the app the words are read back from their file.
        view.destroy()
        const again = Fixtures.reopen(journal)
        compare(again.ownMeanings.text(12), "Telefonate mit Oma")
        view = makeView(again)
        view.navigation.showLexicon(12)
        page = findChild(findChild(view, "lexiconView"), "cardPage")
        compare(findChild(page, "ownMeaningField").text, "Telefonate mit Oma")
        // Emptied, the card has no words any more.
        findChild(page, "ownMeaningField").text = ""
        compare(again.ownMeanings.count, 0)
    }
}

import QtQuick
import QtTest
import Velamora
import VelamoraTest

// The spreads in the new-reading form: the picker, drawing and dealing from the deck, the reader's own cards picked
// in the grid or typed as a list, and the significator of a tableau.
TestCase {
    id: test
    name: "SpreadForm"
    width: 820
    height: 1400
    visible: true
    when: windowShown

    Component {
        id: formComponent
        NewReadingView {
            width: 748
        }
    }

    SignalSpy {
        id: finishedSpy
        signalName: "finished"
    }

    function makeForm(spread) {
        const form = createTemporaryObject(formComponent, test)
        verify(form)
        finishedSpy.clear()
        finishedSpy.target = form
        if (spread !== undefined)
            findChild(form, "spreadPicker").spread = spread
        return form
    }

    function lastReading() {
        compare(finishedSpy.count, 1)
        return finishedSpy.signalArguments[0][0]
    }

    function type(text) {
        for (const c of text)
            keyClick(c)
    }

    function test_pickerOffersTheSpreadsAndHidesSixNumbersForLargerOnes() {
        Fixtures.removeSetting("significator")
        const form = makeForm()
        waitForRendering(form)
        const box = findChild(findChild(form, "spreadPicker"), "spreadPicker")
        compare(box.Accessible.name, "Legeart")
        compare(box.count, 5)
        compare(box.currentText, "Drei Karten")
        compare([0, 1, 2, 3, 4].map(i => box.textAt(i)),
                ["Drei Karten", "Fünf Karten", "Neun Karten", "Große Tafel 9 × 4", "Große Tafel 8 × 4 + 4"])
        verify(findChild(form, "mode0").visible)
        const significator = findChild(findChild(form, "spreadPicker"), "significatorPicker")
        verify(!significator.visible)

        // The keyboard moves through the spreads; leaving three cards leaves the numbers for the deck.
        box.forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(form.spread, Spread.Line5)
        compare(form.mode, NewReadingView.Deck)
        verify(!findChild(form, "mode0").visible)
        compare(findChild(form, "mode0").width, 0)
        verify(findChild(form, "mode1").width > 100)
        verify(!significator.visible)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(form.spread, Spread.Tableau9x4)
        verify(significator.visible)
        compare(significator.currentText, "Die Dame")
        compare(significator.textAt(1), "Der Herr")
        compare(significator.count, 36)
        // Back to three cards: the numbers are offered again.
        box.currentIndex = 0
        box.activated(0)
        compare(form.spread, Spread.Three)
        verify(findChild(form, "mode0").visible)
        tryVerify(() => findChild(form, "mode0").width > 100)
    }

    function test_drawFromTheDeck_data() {
        return [
            { tag: "five", spread: Spread.Line5, count: 5, id: "line5" },
            { tag: "nine", spread: Spread.Square9, count: 9, id: "square9" },
        ]
    }

    // Five and nine cards are drawn one by one, as three are.
    function test_drawFromTheDeck(data) {
        const form = makeForm(data.spread)
        const deck = findChild(form, "deck")
        verify(deck)
        compare(deck.count, data.count)
        verify(!findChild(deck, "dealButton").visible)
        tryCompare(deck, "gathered", false, 5000)
        compare(findChild(deck, "deckHeading").text,
                `Ziehe intuitiv ${data.count === 5 ? "5" : "9"} Karten (0 von ${data.count})`)
        const drawn = deck.deck.slice(3, 3 + data.count)
        for (const number of drawn)
            deck.drawCard(number, false)
        verify(deck.complete)
        // A card beyond the spread's count is not drawn.
        deck.drawCard(deck.deck[0], false)
        compare(deck.drawn.length, data.count)
        tryCompare(finishedSpy, "count", 1, 3000)
        const reading = lastReading()
        compare(reading.spreadId, data.id)
        compare(Array.from(reading.cardNumbers), drawn)
        verify(!reading.isOwnCards)
        verify(reading.showsQuintessence)
    }

    // A tableau is dealt, not drawn: all 36 in the shuffled order, with the significator chosen and remembered.
    function test_dealATableau() {
        Fixtures.removeSetting("significator")
        const form = makeForm(Spread.Tableau8x4Plus4)
        const significator = findChild(findChild(form, "spreadPicker"), "significatorPicker")
        significator.currentIndex = 1
        significator.activated(1)
        compare(Fixtures.setting("significator"), 28)
        const deck = findChild(form, "deck")
        verify(deck.dealsAll)
        const deal = findChild(deck, "dealButton")
        verify(deal.visible)
        // No single card can be drawn from a deck that is dealt.
        tryCompare(deck, "gathered", false, 5000)
        deck.drawCard(deck.deck[0], false)
        compare(deck.drawn.length, 0)
        verify(deal.enabled)
        deal.clicked()
        verify(deck.dealing)
        verify(!findChild(deck, "reshuffle").enabled)
        tryCompare(finishedSpy, "count", 1, 8000)
        const reading = lastReading()
        compare(reading.spreadId, "tableau8x4+4")
        compare(Array.from(reading.cardNumbers), Array.from(deck.deck))
        compare(reading.significator, 28)
        verify(!reading.showsQuintessence)

        // The next form starts from the remembered card.
        const next = makeForm(Spread.Tableau9x4)
        compare(findChild(findChild(next, "spreadPicker"), "significatorPicker").currentText, "Der Herr")
        Fixtures.removeSetting("significator")
    }

    function ownCards(form) {
        form.mode = NewReadingView.Own
        tryVerify(() => findChild(form, "ownCards") && findChild(form, "ownCards").visible)
        return findChild(form, "ownCards")
    }

    // Picked in the grid in laid order, as three cards are; the reading remembers it came from the reader's deck.
    function test_ownCardsPickedInTheGrid() {
        const form = makeForm(Spread.Square9)
        const own = ownCards(form)
        compare(own.count, 9)
        verify(findChild(own, "laidList").visible)
        const picks = [9, 8, 7, 6, 5, 4, 3, 2, 1]
        for (const number of picks)
            findChild(own, "own" + number).clicked()
        compare(findChild(findChild(own, "own9"), "positionLabel").text, "Position 1")
        compare(findChild(own, "own1").Accessible.name, "Der Reiter, Position 9")
        verify(form.canLay)
        form.layCards()
        const reading = lastReading()
        compare(reading.spreadId, "square9")
        compare(Array.from(reading.cardNumbers), picks)
        verify(reading.isOwnCards)
        verify(reading.isDeck)
    }

    function test_ownThreeCardsAreMarkedAsOwn() {
        const form = makeForm()
        const own = ownCards(form)
        verify(!findChild(own, "laidList").visible)
        for (const number of [3, 1, 2])
            findChild(own, "own" + number).clicked()
        form.layCards()
        const reading = lastReading()
        compare(reading.spreadId, "")
        verify(reading.isOwnCards)
        compare(Array.from(reading.cardNumbers), [3, 1, 2])
    }

    function test_typedList_data() {
        return [
            { tag: "a number outside the deck", text: "1 2 37 4 5", message: "„37“ ist keine Kartennummer von 1 bis 36." },
            { tag: "an unknown name", text: "Dame, Schiff, Drache, Fuchs, Herz",
              message: "„Drache“ ist keine Karte." },
            { tag: "a card twice", text: "29 3 Dame 14 1",
              message: "„Dame“ ist dieselbe Karte wie „29“ (Die Dame): Jede Karte liegt nur einmal." },
            { tag: "one too few", text: "29 3 14 1", message: "Das sind 4 Karten, diese Legeart braucht 5." },
            { tag: "one too many", text: "29 3 14 1 2 7", message: "Das sind 6 Karten, diese Legeart braucht 5." },
            { tag: "names in both languages", text: "the Woman, Schiff 14 der reiter Moon", cards: [29, 3, 14, 1, 32] },
        ]
    }

    // The typed list lays nothing until it is whole, and says which entry is wrong.
    function test_typedList(data) {
        const form = makeForm(Spread.Line5)
        const own = ownCards(form)
        const field = findChild(own, "laidList")
        compare(field.Accessible.name, "Karten in gelegter Reihenfolge")
        field.forceActiveFocus()
        type(data.text)
        const message = findChild(own, "laidListMessage")
        if (data.message) {
            verify(message.visible)
            compare(message.text, data.message)
            compare(field.Accessible.description, data.message)
            compare(own.picked, [0, 0, 0, 0, 0])
            verify(!form.canLay)
        } else {
            verify(!message.visible)
            compare(Array.from(own.picked), data.cards)
            verify(form.canLay)
            keyClick(Qt.Key_Return)
            compare(Array.from(lastReading().cardNumbers), data.cards)
        }
    }

    // A tableau typed whole fills the grid; a change of spread starts the picks anew.
    function test_typedTableauFillsTheGrid() {
        const form = makeForm(Spread.Tableau9x4)
        const own = ownCards(form)
        const order = Array.from({ length: 36 }, (_, i) => 36 - i)
        findChild(own, "laidList").text = order.join(", ")
        compare(Array.from(own.picked), order)
        verify(form.canLay)
        findChild(form, "spreadPicker").spread = Spread.Line5
        compare(own.picked, [0, 0, 0, 0, 0])
        compare(findChild(own, "laidList").text, "")
        verify(!form.canLay)
    }
}

import QtQuick
import QtTest
import Velamora
import VelamoraTest

// The new-reading form and its deck: number fields, the default action, follow-up links, the deck's states and fan.
TestCase {
    id: test
    name: "NewReading"
    width: 820
    height: 900
    visible: true
    when: windowShown

    Component {
        id: formComponent
        NewReadingView {
            width: 748
        }
    }

    Component {
        id: deckComponent
        DeckView {
            width: 504
        }
    }

    SignalSpy {
        id: finishedSpy
        signalName: "finished"
    }

    SignalSpy {
        id: drawSpy
        signalName: "draw"
    }

    function makeForm(properties) {
        const form = createTemporaryObject(formComponent, test, properties || {})
        verify(form)
        finishedSpy.clear()
        finishedSpy.target = form
        return form
    }

    function makeDeck() {
        const deck = createTemporaryObject(deckComponent, test)
        verify(deck)
        drawSpy.clear()
        drawSpy.target = deck
        return deck
    }

    function field(form, i) {
        return findChild(form, "number" + i)
    }

    function cardAt(deck, position) {
        return findChild(deck, "card" + deck.deck[position])
    }

    function type(text) {
        for (const c of text)
            keyClick(c)
    }

    function tryNear(item, property, value, message) {
        tryVerify(() => Math.abs(item[property] - value) < 0.01, 5000,
                  `${message}: ${property} is ${item[property]}, expected ${value}`)
    }

    function waitForFan(deck) {
        tryCompare(deck, "gathered", false, 5000)
        const step = (findChild(deck, "cardArea").width - 84) / 35
        for (let i = 0; i < 36; ++i) {
            const t = i / 35 * 2 - 1
            tryNear(cardAt(deck, i), "x", i * step, `card ${i}`)
            tryNear(cardAt(deck, i), "y", 26 * t * t + 40, `card ${i}`)
            tryNear(cardAt(deck, i), "rotation", 12 * t, `card ${i}`)
        }
    }

    // Clicks the part of a fanned card that the next card leaves uncovered.
    function clickCard(deck, position) {
        mouseClick(cardAt(deck, position), 6, 63)
    }

    function test_numberFields_data() {
        const ones = ["1", "1", "1", "1", "1"]
        return [
            { tag: "blanks, plus sign and zeros", inputs: ["12", " 7", "3 ", "+45", "009", "21"], enabled: true,
              message: false, cards: [13, 28, 10] },
            { tag: "largest", inputs: ["999999999", ...ones], enabled: true, message: false },
            { tag: "zero", inputs: ["0", ...ones], enabled: false, message: true },
            { tag: "negative", inputs: ["-3", ...ones], enabled: false, message: true },
            { tag: "a billion", inputs: ["1000000000", ...ones], enabled: false, message: true },
            { tag: "fraction", inputs: ["1.5", ...ones], enabled: false, message: true },
            { tag: "two numbers", inputs: ["4 5", ...ones], enabled: false, message: true },
            { tag: "letters", inputs: ["sieben", ...ones], enabled: false, message: true },
            { tag: "only blanks", inputs: ["   ", ...ones], enabled: false, message: true },
            { tag: "five filled, one empty", inputs: [...ones, ""], enabled: false, message: false },
            { tag: "five filled, one wrong, one empty", inputs: ["x", "1", "1", "1", "1", ""], enabled: false,
              message: false },
            { tag: "all empty", inputs: ["", "", "", "", "", ""], enabled: false, message: false },
        ]
    }

    function test_numberFields(data) {
        const form = makeForm()
        form.inputs = data.inputs
        for (let i = 0; i < 6; ++i)
            compare(field(form, i).text, data.inputs[i])
        const button = findChild(form, "layButton")
        compare(button.enabled, data.enabled)
        compare(findChild(form, "numbersMessage").visible, data.message)
        mouseClick(button)
        compare(finishedSpy.count, data.enabled ? 1 : 0)
        if (data.cards) {
            const reading = finishedSpy.signalArguments[0][0]
            compare(Array.from(reading.cardNumbers), data.cards)
            verify(!reading.isDeck)
        }
    }

    // Exactly the fields holding text that is no number from 1 to 999999999 are outlined, empty ones are not.
    function test_wrongFieldsAreMarked_data() {
        return [
            { tag: "all valid", inputs: ["12", " 7", "3 ", "+45", "009", "21"], marked: [] },
            { tag: "still filling in", inputs: ["1", "2", "", "", "", ""], marked: [] },
            { tag: "out of range and unparsable", inputs: ["0", "1000000000", "-3", "1.5", "4 5", "x"],
              marked: [0, 1, 2, 3, 4, 5] },
            { tag: "one wrong among empty ones", inputs: ["", "sieben", "", "7", "", ""], marked: [1] },
            { tag: "only blanks, a wide digit, the bounds", inputs: ["   ", "１", "1", "999999999", "", "+"],
              marked: [0, 1, 5] },
        ]
    }

    function test_wrongFieldsAreMarked(data) {
        const form = makeForm()
        form.inputs = data.inputs
        const marked = []
        for (let i = 0; i < 6; ++i) {
            const f = field(form, i)
            if (f.wrong) {
                marked.push(i)
                compare(f.background.border.color, Qt.color("orange"), `field ${i} is outlined`)
                compare(f.Accessible.description, "Bitte gib nur ganze Zahlen von 1 bis 999999999 ein.")
            } else {
                verify(f.background.border.color !== Qt.color("orange"), `field ${i} is not outlined`)
            }
        }
        compare(marked, data.marked)

        // Corrected by typing, the mark goes at once.
        if (data.marked.length > 0) {
            const f = field(form, data.marked[0])
            f.forceActiveFocus()
            f.selectAll()
            type("8")
            verify(!f.wrong)
        }
    }

    function test_typingTabAndReturn() {
        const form = makeForm()
        const question = findChild(form, "questionField")
        mouseClick(question)
        verify(question.activeFocus)
        type("  Wohin geht es? ")
        keyClick(Qt.Key_Tab)
        verify(!question.activeFocus)
        compare(form.question, "  Wohin geht es? ")

        // Return does nothing while the numbers are incomplete.
        field(form, 0).forceActiveFocus()
        const typed = ["12", "7", "3", "45", "9", "21"]
        for (let i = 0; i < 6; ++i) {
            verify(field(form, i).activeFocus, `field ${i} has the focus`)
            keyClick(Qt.Key_Return)
            compare(finishedSpy.count, 0)
            type(typed[i])
            if (i < 5)
                keyClick(Qt.Key_Tab)
        }
        compare(form.inputs, typed)

        // Return is the default action, from a number field and from the question.
        keyClick(Qt.Key_Return)
        compare(finishedSpy.count, 1)
        const reading = finishedSpy.signalArguments[0][0]
        compare(reading.question, "Wohin geht es?")
        compare(Array.from(reading.cardNumbers), [13, 28, 10])

        question.forceActiveFocus()
        keyClick(Qt.Key_Return, Qt.ShiftModifier)
        compare(finishedSpy.count, 1)
        verify(form.question.endsWith("\n"), "Shift+Return starts a new line")
        keyClick(Qt.Key_Enter)
        compare(finishedSpy.count, 2)
    }

    // However it comes in, a question stops at 2000 characters; a megabyte is cut before the field lays it out.
    function test_longQuestionIsCut_data() {
        const megabyte = "Wird mein neuer Job gut? ".repeat(40000)
        return [
            { tag: "a megabyte pasted", how: "paste", before: "", incoming: megabyte,
              expected: megabyte.slice(0, 2000) },
            { tag: "a megabyte of one line pasted", how: "paste", before: "", incoming: "x".repeat(1000000),
              expected: "x".repeat(2000) },
            { tag: "pasted at the cursor", how: "paste", before: "Anfang Ende", at: 7, incoming: megabyte,
              expected: "Anfang " + megabyte.slice(0, 1989) + "Ende" },
            { tag: "pasted over a selection", how: "paste", before: "Anfang Mitte Ende", at: 7, to: 13,
              incoming: megabyte, expected: "Anfang " + megabyte.slice(0, 1989) + "Ende" },
            { tag: "an emoji across the limit", how: "paste", before: "", incoming: "a".repeat(1999) + "😀b",
              expected: "a".repeat(1999) },
            { tag: "into a full field", how: "paste", before: "x".repeat(2000), at: 1000, incoming: "neu",
              expected: "x".repeat(2000) },
            { tag: "from an input method", how: "input method", before: "Anfang Ende", at: 7, incoming: megabyte,
              expected: "Anfang " + megabyte.slice(0, 1989) + "Ende" },
            { tag: "a paste that fits", how: "paste", before: "Anfang Ende", at: 7, incoming: "neu ",
              expected: "Anfang neu Ende", cut: false },
            { tag: "a paste that fits exactly", how: "paste", before: "x".repeat(1990), incoming: "y".repeat(10),
              expected: "x".repeat(1990) + "y".repeat(10), cut: false },
        ]
    }

    function test_longQuestionIsCut(data) {
        const form = makeForm({ question: data.before })
        const question = findChild(form, "questionField")
        const hint = findChild(form, "questionHint")
        question.forceActiveFocus()
        question.select(data.at ?? data.before.length, data.to ?? data.at ?? data.before.length)
        Fixtures.watchLength(question)
        if (data.how === "paste") {
            Fixtures.setClipboardText(data.incoming)
            keySequence(StandardKey.Paste)
        } else {
            Fixtures.commitText(question, data.incoming)
        }
        verify(Fixtures.longest() <= 2000, `the field held ${Fixtures.longest()} characters`)
        compare(question.length, data.expected.length)
        compare(question.text, data.expected)
        compare(form.question, data.expected)
        const cut = data.cut ?? true
        compare(hint.visible, cut)
        compare(question.Accessible.description, cut ? "Die Frage wurde auf 2000 Zeichen gekürzt." : "")
    }

    // The note on a cut question: near the field, muted, read out; gone once the text is edited below the limit or
    // a new reading starts.
    function test_noteOnACutQuestion() {
        const form = makeForm()
        const question = findChild(form, "questionField")
        const hint = findChild(form, "questionHint")
        verify(!hint.visible)
        compare(hint.text, "Die Frage wurde auf 2000 Zeichen gekürzt.")
        compare(hint.Accessible.role, Accessible.AlertMessage)
        compare(hint.Accessible.name, hint.text)
        compare(hint.color, Theme.muted)

        const full = "Wird mein neuer Job gut? ".repeat(80).slice(0, 2000)
        Fixtures.setClipboardText(full + "und was noch?")
        question.forceActiveFocus()
        keySequence(StandardKey.Paste)
        compare(question.text, full)
        verify(hint.visible)

        // A full field takes no more typing, wherever the cursor stands, and the note stays.
        question.cursorPosition = 10
        type("ab")
        compare(question.text, full)
        compare(question.cursorPosition, 10)
        question.cursorPosition = 2000
        keyClick(Qt.Key_Return, Qt.ShiftModifier)
        compare(question.text, full)
        verify(hint.visible)

        keyClick(Qt.Key_Backspace)
        compare(question.length, 1999)
        verify(!hint.visible)
        type("!")
        compare(question.text, full.slice(0, 1999) + "!")
        verify(!hint.visible, "filling the field up to the limit cuts nothing")
        type("?")
        compare(question.text, full.slice(0, 1999) + "!")
        verify(hint.visible, "typing beyond it does")

        // "Neue Legung" keeps the text but starts over.
        form.focusQuestion()
        verify(!hint.visible)
        compare(question.text, full.slice(0, 1999) + "!")
    }

    // Undo and redo pass over keystrokes a full field refused: they never bring back what did not fit, nor get stuck.
    function test_undoPastRefusedKeystrokes() {
        const form = makeForm()
        const question = findChild(form, "questionField")
        question.forceActiveFocus()
        type("Frage")
        const full = "Frage" + "x".repeat(1995)
        Fixtures.setClipboardText("x".repeat(5000))
        keySequence(StandardKey.Paste)
        compare(question.text, full)
        type("ab")
        keyClick(Qt.Key_Return, Qt.ShiftModifier)
        compare(question.text, full)

        const undone = []
        while (question.canUndo && undone.length < 10) {
            keySequence(StandardKey.Undo)
            undone.push(question.text)
        }
        verify(undone.every(text => text.length <= 2000), "nothing beyond the limit comes back")
        verify(undone.includes("Frage"), "the paste is undone on its own")
        compare(undone[undone.length - 1], "")
        while (question.canRedo && undone.length < 20) {
            keySequence(StandardKey.Redo)
            verify(question.length <= 2000)
            undone.push(question.text)
        }
        compare(question.text, full)
    }

    function test_randomImpulses() {
        const form = makeForm({ question: "Frage" })
        form.inputs = ["x", "", "", "", "", "0"]
        mouseClick(findChild(form, "randomButton"))
        for (let i = 0; i < 6; ++i) {
            const text = field(form, i).text
            verify(/^[1-9][0-9]{0,2}$/.test(text), text)
        }
        verify(findChild(form, "layButton").enabled)
        compare(form.question, "Frage")
        compare(form.mode, NewReadingView.Numbers)
    }

    function test_followUpLinks_data() {
        const base = Fixtures.deckReading([1, 2, 3], "Grundlegung")
        const followUp = Fixtures.deckReading([4, 5, 6], "Vertiefung", base.readingID)
        return [
            { tag: "fresh", base: null, parent: "" },
            { tag: "follow-up of a base", base: base, parent: base.readingID },
            { tag: "follow-up of a follow-up", base: followUp, parent: base.readingID },
        ]
    }

    function test_followUpLinks(data) {
        const form = makeForm({ base: data.base })
        form.inputs = ["1", "2", "3", "4", "5", "6"]
        mouseClick(findChild(form, "layButton"))
        compare(finishedSpy.count, 1)
        const reading = finishedSpy.signalArguments[0][0]
        compare(reading.parentReadingID, data.parent)
        compare(reading.isFollowUp, data.parent !== "")
    }

    function test_headingFollowsBaseAndTextStays() {
        const base = Fixtures.deckReading([1, 2, 3], "Die neue Stelle")
        const form = makeForm({ base: Fixtures.deckReading([4, 5, 6], "", base.readingID) })
        const title = findChild(form, "title")
        const subtitle = findChild(form, "subtitle")
        compare(title.text, "Vertiefende Legung")
        compare(subtitle.text, "Was möchtest du zu „Offene Legung“ genauer wissen?")

        mouseClick(findChild(form, "questionField"))
        type("Und danach?")
        field(form, 0).forceActiveFocus()
        type("42")

        form.base = null
        compare(title.text, "Velamora")
        compare(subtitle.text, "Was bewegt dich in diesem Augenblick?")
        form.base = base
        compare(subtitle.text, "Was möchtest du zu „Die neue Stelle“ genauer wissen?")
        compare(findChild(form, "questionField").text, "Und danach?")
        compare(field(form, 0).text, "42")
        compare(form.inputs, ["42", "", "", "", "", ""])
    }

    function test_modeSwitch() {
        const form = makeForm()
        const numberForm = findChild(form, "numberForm")
        const segment = findChild(form, "mode1")
        compare(findChild(form, "modeSwitch").Accessible.name, "Art der Legung")
        compare(findChild(form, "mode0").Accessible.name, "Sechs Zahlen")
        compare(segment.Accessible.name, "Mischen & Ziehen")
        compare(segment.text, "Mischen && Ziehen")
        for (let i = 0; i < 6; ++i)
            compare(field(form, i).Accessible.name, `Zahl ${i + 1}`)
        compare(findChild(form, "deck"), null)

        form.inputs = ["1", "2", "3", "4", "5", "6"]
        // The segments share the bar's width once it is laid out; a click before that may land on a neighbour.
        waitForRendering(form)
        mouseClick(segment)
        compare(form.mode, NewReadingView.Deck)
        verify(!numberForm.visible)
        const firstDeck = findChild(form, "deck")
        verify(firstDeck)
        // The numbers are hidden, so Return lays nothing.
        keyClick(Qt.Key_Return)
        compare(finishedSpy.count, 0)

        findChild(form, "mode0").Accessible.pressAction()
        compare(form.mode, NewReadingView.Numbers)
        verify(numberForm.visible)
        compare(findChild(form, "deck"), null)
        compare(form.inputs, ["1", "2", "3", "4", "5", "6"])

        segment.Accessible.pressAction()
        verify(findChild(form, "deck"))
        verify(findChild(form, "deck") !== firstDeck, "a fresh deck each time")
    }

    function test_selectedSegmentIsReadableOnGold() {
        const form = makeForm()
        for (const [selected, other] of [[0, 1], [1, 0]]) {
            form.mode = selected
            const on = findChild(findChild(form, "mode" + selected), "label")
            const off = findChild(findChild(form, "mode" + other), "label")
            compare(on.color, Theme.night)
            compare(off.color, Qt.color("white"))
        }
        compare(findChild(findChild(form, "mode1"), "label").text, "Mischen & Ziehen")
    }

    // Tab walks the fan from left to right whatever the shuffle made of the order, and passes drawn cards by.
    function test_tabFollowsTheFan() {
        const deck = makeDeck()
        waitForFan(deck)
        clickCard(deck, 3)
        const win = test.Window.window
        cardAt(deck, 0).button.forceActiveFocus(Qt.TabFocusReason)
        const visited = [0]
        for (let i = 0; i < 5; ++i) {
            keyClick(Qt.Key_Tab)
            visited.push(deck.deck.indexOf(win.activeFocusItem.parent.number))
        }
        compare(visited, [0, 1, 2, 4, 5, 6])
        keyClick(Qt.Key_Backtab)
        compare(win.activeFocusItem, cardAt(deck, 5).button)
        verify(cardAt(deck, 5).button.visualFocus)

        // Drawn with the keyboard: the next card to the right takes over, the last one hands back to the left.
        keyClick(Qt.Key_Space)
        compare(deck.drawn, [deck.deck[3], deck.deck[5]])
        compare(win.activeFocusItem, cardAt(deck, 6).button)
        verify(cardAt(deck, 6).button.visualFocus)
        mouseClick(findChild(deck, "reshuffle"))
        waitForFan(deck)
        cardAt(deck, 35).button.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        compare(win.activeFocusItem, cardAt(deck, 34).button)

        // Another shuffle, another order: Tab follows the new one.
        mouseClick(findChild(deck, "reshuffle"))
        waitForFan(deck)
        cardAt(deck, 10).button.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Tab)
        compare(win.activeFocusItem, cardAt(deck, 11).button)
    }

    // Only the card on top under the pointer lifts, by a hint, and never one that cannot be drawn.
    function test_cardUnderThePointerLifts() {
        const deck = makeDeck()
        waitForFan(deck)
        const face = position => findChild(cardAt(deck, position), "face")
        // This point of card 8 also lies over card 7, which it covers.
        mouseMove(cardAt(deck, 8), 6, 63)
        verify(face(8).lifted)
        verify(!face(7).lifted)
        verify(deck.hoverLift > 0 && deck.hoverLift < 38)
        tryCompare(face(8).transform[0], "y", -deck.hoverLift)

        mouseClick(cardAt(deck, 8), 6, 63)
        verify(!face(8).lifted, "a drawn card rises by its own lift only")
        verify(!face(7).lifted, "nor does the card beneath a drawn one")
        mouseMove(cardAt(deck, 20), 6, 63)
        verify(face(20).lifted)
        verify(!face(8).lifted)
    }

    function test_deckReadingIsLinkedAndHandedOn() {
        const base = Fixtures.deckReading([1, 2, 3], "Grundlegung")
        const form = makeForm({ base: base, question: " Und nun? " })
        form.mode = NewReadingView.Deck
        const deck = findChild(form, "deck")
        waitForFan(deck)
        clickCard(deck, 0)
        clickCard(deck, 35)
        clickCard(deck, 17)
        const drawn = [deck.deck[0], deck.deck[35], deck.deck[17]]
        compare(deck.drawn, drawn)
        tryCompare(finishedSpy, "count", 1, 5000)
        const reading = finishedSpy.signalArguments[0][0]
        verify(reading.isDeck)
        compare(Array.from(reading.cardNumbers), drawn)
        compare(reading.question, "Und nun?")
        compare(reading.parentReadingID, base.readingID)
    }

    function test_deckStatesAndFan() {
        const deck = makeDeck()
        const heading = findChild(deck, "deckHeading")
        const reshuffle = findChild(deck, "reshuffle")
        const order = deck.deck.slice()
        compare(order.slice().sort((a, b) => a - b), Array.from({ length: 36 }, (_, i) => i + 1))

        // Gathering: stacked in the middle of the 504-point area, nothing clickable.
        verify(deck.gathered)
        compare(heading.text, "Ziehe intuitiv drei Karten (0 von 3)")
        verify(!reshuffle.enabled)
        for (let i = 0; i < 36; ++i) {
            const card = cardAt(deck, i)
            compare(card.x, 210)
            compare(card.y, 40)
            verify(!card.button.enabled)
            compare(card.button.Accessible.role, Accessible.Button)
        }
        cardAt(deck, 3).button.Accessible.pressAction()
        compare(deck.drawn, [])

        // Fanned: from 0 to 420 in steps of 12, the ends lower than the middle.
        waitForFan(deck)
        verify(reshuffle.enabled)
        for (let i = 0; i < 36; ++i) {
            compare(cardAt(deck, i).button.Accessible.name, `Verdeckte Karte ${i + 1}`)
            verify(cardAt(deck, i).button.enabled)
        }

        clickCard(deck, 5)
        const first = deck.deck[5]
        compare(deck.drawn, [first])
        compare(heading.text, "Ziehe intuitiv drei Karten (1 von 3)")
        verify(!cardAt(deck, 5).button.enabled)
        const t5 = 5 / 35 * 2 - 1
        tryNear(cardAt(deck, 5), "y", 26 * t5 * t5 + 40 - 38, "the drawn card rises")
        compare(cardAt(deck, 5).x, 60)
        clickCard(deck, 5)
        compare(deck.drawn, [first], "a drawn card cannot be drawn twice")

        cardAt(deck, 20).button.Accessible.pressAction()
        compare(heading.text, "Ziehe intuitiv drei Karten (2 von 3)")
        clickCard(deck, 30)
        const drawn = [first, deck.deck[20], deck.deck[30]]
        compare(deck.drawn, drawn)

        // Complete: nothing more can be drawn or shuffled, and the cards go out once.
        compare(heading.text, "Deine Karten sind gezogen")
        verify(!reshuffle.enabled)
        for (let i = 0; i < 36; ++i)
            verify(!cardAt(deck, i).button.enabled)
        clickCard(deck, 10)
        cardAt(deck, 11).button.Accessible.pressAction()
        reshuffle.Accessible.pressAction()
        compare(deck.drawn, drawn)
        verify(!deck.gathered)
        tryCompare(drawSpy, "count", 1, 5000)
        compare(drawSpy.signalArguments[0][0], drawn)
    }

    function test_reshuffleReturnsDrawnCards() {
        const deck = makeDeck()
        waitForFan(deck)
        clickCard(deck, 2)
        clickCard(deck, 33)
        const lifted = [deck.drawn[0], deck.drawn[1]]
        const order = deck.deck.slice()

        mouseClick(findChild(deck, "reshuffle"))
        verify(deck.gathered)
        compare(deck.drawn, [])
        compare(findChild(deck, "deckHeading").text, "Ziehe intuitiv drei Karten (0 von 3)")
        for (let i = 0; i < 36; ++i) {
            const card = cardAt(deck, i)
            verify(!card.button.enabled)
            compare([card.placement.x, card.placement.y, card.placement.rotation], [210, 40, 0], `card ${i} gathers`)
        }

        // A new order fans out, with the formerly drawn cards back in the arc.
        waitForFan(deck)
        verify(JSON.stringify(deck.deck) !== JSON.stringify(order), "the deck is reordered")
        for (const number of lifted)
            verify(findChild(deck, "card" + number).y >= 40)
        compare(drawSpy.count, 0)
    }
}

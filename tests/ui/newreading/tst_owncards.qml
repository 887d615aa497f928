import QtQuick
import QtTest
import Velamora
import VelamoraTest

// Cards from the reader's own deck: picking in position order, taking back, the keyboard, and the reading it makes.
TestCase {
    id: test
    name: "OwnCards"
    width: 820
    height: 1100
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

    function makeForm(properties) {
        const form = createTemporaryObject(formComponent, test, properties || {})
        verify(form)
        finishedSpy.clear()
        finishedSpy.target = form
        waitForRendering(form)
        mouseClick(findChild(form, "mode2"))
        compare(form.mode, NewReadingView.Own)
        tryVerify(() => findChild(form, "ownCards").visible)
        return form
    }

    function card(form, number) {
        return findChild(form, "own" + number)
    }

    function labelOf(form, number) {
        return findChild(card(form, number), "positionLabel").text
    }

    function test_choiceAfterTheStoredModes() {
        const form = createTemporaryObject(formComponent, test)
        compare(findChild(form, "mode0").Accessible.name, "Sechs Zahlen")
        compare(findChild(form, "mode1").Accessible.name, "Mischen & Ziehen")
        compare(findChild(form, "mode2").Accessible.name, "Eigene Karten")
        verify(!findChild(form, "ownCards")) // made only once its mode is chosen
    }

    // The grid holds the catalogue in order; picks fill past, present, future; a second click takes a card back and
    // the next pick fills the position it left.
    function test_pickInPositionOrder() {
        const form = makeForm()
        compare(card(form, 1).Accessible.name, "Der Reiter")
        compare(card(form, 36).Accessible.name, "Das Kreuz")
        const lay = findChild(form, "ownLayButton")

        mouseClick(card(form, 30))
        mouseClick(card(form, 5))
        compare(labelOf(form, 30), "Vergangenheit · Impuls")
        compare(labelOf(form, 5), "Gegenwart · Fokus")
        compare(labelOf(form, 17), "")
        verify(!lay.enabled)
        compare(findChild(form, "ownHeading").text, "Wähle die Karte für „Zukunft · Tendenz“")

        mouseClick(card(form, 30))
        compare(labelOf(form, 30), "")
        verify(!card(form, 30).Accessible.checked)
        compare(findChild(form, "ownHeading").text, "Wähle die Karte für „Vergangenheit · Impuls“")
        mouseClick(card(form, 17))
        mouseClick(card(form, 30))
        compare(labelOf(form, 17), "Vergangenheit · Impuls")
        compare(labelOf(form, 30), "Zukunft · Tendenz")
        compare(card(form, 30).Accessible.name, "Die Lilien, Zukunft · Tendenz")
        verify(card(form, 30).Accessible.checked)

        // Three are on the table: no fourth card can be picked, a picked one can still be taken back.
        verify(!card(form, 1).enabled)
        mouseClick(card(form, 1))
        compare(labelOf(form, 1), "")
        verify(card(form, 5).enabled)

        verify(lay.enabled)
        mouseClick(lay)
        compare(finishedSpy.count, 1)
        const reading = finishedSpy.signalArguments[0][0]
        compare(Array.from(reading.cardNumbers), [17, 5, 30])
        // Stored with the deck rule: 17 + 5 + 30 = 52, digit sum 7, no root.
        verify(reading.isDeck)
        compare(reading.essence, 7)
        compare(reading.root, 0)
        compare(reading.steps[0], "Karte 1: Karte 17 (Der Storch)")
    }

    // Arrows walk the grid by row and column, Space and Return pick, and Return elsewhere lays the cards.
    function test_keyboard() {
        const form = makeForm({ question: "  Umzug?  " })
        card(form, 1).forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Right)
        verify(card(form, 2).activeFocus)
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Down)
        const columns = findChild(form, "ownCards").columns
        verify(card(form, 2 + columns).activeFocus)
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Space)
        compare(labelOf(form, 2), "Vergangenheit · Impuls")
        compare(labelOf(form, 2 + columns), "Gegenwart · Fokus")
        compare(labelOf(form, 1 + columns), "Zukunft · Tendenz")

        findChild(form, "questionField").forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(finishedSpy.count, 1)
        const reading = finishedSpy.signalArguments[0][0]
        compare(Array.from(reading.cardNumbers), [2, 2 + columns, 1 + columns])
        compare(reading.question, "Umzug?")
    }

    function test_followUpIsLinked() {
        const base = Fixtures.deckReading([1, 2, 3], "Basis")
        const form = makeForm({ base: base })
        for (const n of [9, 10, 11])
            mouseClick(card(form, n))
        mouseClick(findChild(form, "ownLayButton"))
        compare(finishedSpy.count, 1)
        compare(finishedSpy.signalArguments[0][0].parentReadingID, base.readingID)
    }

    // The picks stay while the form does, as the typed numbers do.
    function test_picksSurviveAModeSwitch() {
        const form = makeForm()
        mouseClick(card(form, 4))
        mouseClick(findChild(form, "mode0"))
        mouseClick(findChild(form, "mode2"))
        compare(labelOf(form, 4), "Vergangenheit · Impuls")
    }
}

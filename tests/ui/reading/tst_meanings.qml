import QtQuick
import QtTest
import Velamora
import VelamoraTest

// The meanings of a reading's cards, with no model at all: in their places, with the user's own words, each opening
// its lexicon page; and a friendly way to a model instead of an error where nothing was asked.
TestCase {
    id: test
    name: "Meanings"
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
        Fixtures.setSetting("provider", "local")
        const journal = Fixtures.journal()
        const view = createTemporaryObject(contentComponent, test,
                                           { journal: journal, interpreter: FakeServer.interpreterFor(journal) })
        verify(view)
        return view
    }

    function cleanup() {
        Fixtures.removeSetting("prompt.ownMeanings")
        FakeServer.install()
    }

    function test_meaningsWithoutModel() {
        FakeServer.install()
        FakeServer.setRunning(false)
        const view = makeView()
        view.journal.ownMeanings.setText(12, "Telefonate mit Oma")
        const reading = Fixtures.deckReading([7, 12, 25], "Was bringt die Woche?") // 44 → 8, no root
        view.journal.addReading(reading)
        view.navigation.selection = reading.readingID
        const screen = findChild(view, "readingView")
        const meanings = findChild(screen, "meanings")
        tryVerify(() => meanings.expanded, 10000, "open while no model can interpret")
        const positions = Cards.positions()
        const expected = [[positions[0], 7], [positions[1], 12], [positions[2], 25], ["Quintessenz", 8]]
        for (let i = 0; i < expected.length; ++i) {
            const entry = findChild(meanings, "meaning" + i)
            compare(findChild(entry, "place").text, expected[i][0])
            compare(entry.number, expected[i][1])
            compare(findChild(entry, "meaningText").text, Lexicon.knowledge(expected[i][1]).meaning)
        }
        verify(!findChild(meanings, "meaning4"))
        verify(!findChild(findChild(meanings, "meaning0"), "ownWords").visible)
        const own = findChild(findChild(meanings, "meaning1"), "ownWords")
        verify(own.visible)
        compare(own.text, "Meine Bedeutung: Telefonate mit Oma")
        // Words changed in the lexicon show here at once.
        view.journal.ownMeanings.setText(7, "Vorsicht bei Anna")
        verify(findChild(findChild(meanings, "meaning0"), "ownWords").visible)

        // No model server answers: a way to one, no failure sentence.
        const hint = findChild(screen, "modelHint")
        tryVerify(() => hint.visible, 10000, "the hint shows once the search found nothing")
        verify(!findChild(screen, "errorLine").visible)
        verify(!findChild(screen, "setupButton").visible)
        findChild(hint, "hintSetupButton").clicked()
        verify(screen.showSetup)
        findChild(screen, "setupSheet").close()

        // A card opens its page in the lexicon.
        findChild(findChild(meanings, "meaning2"), "cardLink").clicked()
        const lexicon = findChild(view, "lexiconView")
        verify(lexicon)
        compare(view.navigation.lexiconCard, 25)
        verify(findChild(lexicon, "cardPage").visible)
    }

    function test_noHintWithAModel() {
        FakeServer.install()
        FakeServer.setModels(["gemma4:12b"])
        const view = makeView()
        const reading = Fixtures.deckReading([1, 2, 16], "Mit Modell")
        view.journal.addReading(reading)
        Fixtures.setInterpretation(view.journal, reading.readingID, "Schon gedeutet.")
        view.navigation.selection = reading.readingID
        const screen = findChild(view, "readingView")
        const hint = findChild(screen, "modelHint")
        tryVerify(() => hint.checked && !hint.checking, 10000)
        verify(!hint.missing)
        verify(!hint.visible)
        const meanings = findChild(screen, "meanings")
        verify(!meanings.expanded, "closed where a model interprets")
        verify(!findChild(meanings, "meaning0"))
        // Opened by the user, with the keyboard as with the pointer.
        findChild(meanings, "meaningsToggle").forceActiveFocus()
        keyClick(Qt.Key_Space)
        verify(meanings.expanded)
        verify(findChild(meanings, "meaning0"))
    }

    // The setting puts the own words for the reading's cards into the copied prompt, and only then.
    function test_settingSharesOwnWords() {
        const view = makeView()
        view.journal.ownMeanings.setText(7, "Meine eigene Schlange")
        view.journal.ownMeanings.setText(30, "Nicht in dieser Legung")
        const reading = Fixtures.deckReading([7, 12, 25], "Prompt")
        view.journal.addReading(reading)
        view.navigation.selection = reading.readingID
        const screen = findChild(view, "readingView")
        verify(!AppSettings.shareOwnMeanings)
        screen.copyPrompt()
        verify(!Fixtures.clipboardText().includes("Meine eigene Schlange"))
        compare(Fixtures.clipboardText(), Fixtures.expectedPrompt(view.journal, reading.readingID))

        AppSettings.shareOwnMeanings = true
        compare(String(Fixtures.setting("prompt.ownMeanings")), "true")
        screen.copyPrompt()
        verify(Fixtures.clipboardText().includes("Meine eigene Schlange"))
        verify(!Fixtures.clipboardText().includes("Nicht in dieser Legung"))
        AppSettings.shareOwnMeanings = false
        screen.copyPrompt()
        verify(!Fixtures.clipboardText().includes("Meine eigene Schlange"))
    }
}

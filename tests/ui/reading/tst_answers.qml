import QtQuick
import QtTest
import Velamora
import VelamoraTest

// What the reading screen shows about its answers: the versions of the interpretation and who wrote them, the pace
// of a streaming answer, a cut that is seen, a growing answer a screen reader can read, and reading aloud.
TestCase {
    id: test
    name: "Answers"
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

    function makeView(pieces, delayMs) {
        Fixtures.startModelServer(pieces ?? ["Zweite ", "Deutung."], 200, delayMs ?? 30)
        Fixtures.setSetting("provider", "local")
        const journal = Fixtures.journal()
        const view = createTemporaryObject(contentComponent, test,
                                           { journal: journal, interpreter: Fixtures.interpreter(journal) })
        verify(view)
        return view
    }

    function addReading(view) {
        const reading = Fixtures.deckReading([1, 2, 16], "Wie wird mein Weg?")
        view.journal.addReading(reading)
        view.navigation.selection = reading.readingID
        return reading.readingID
    }

    function child(view, name) {
        const found = findChild(findChild(view, "readingView"), name)
        verify(found, name)
        return found
    }

    function press(button) {
        verify(button.visible, button.objectName + " visible")
        verify(button.enabled, button.objectName + " enabled")
        button.clicked()
    }

    function idle(view) {
        tryVerify(() => !view.interpreter.running, 15000)
    }

    // "Neu deuten" also after a conversation: the earlier text is kept, the switcher shows each version with who
    // wrote it, the keys switch too, the conversation marks the change, and a version goes after asking.
    function test_versions() {
        const view = makeView()
        const id = addReading(view)
        Fixtures.addVersion(view.journal, id, "Erste Deutung.", "Claude", "claude-sonnet-4-5")
        Fixtures.appendChat(view.journal, id, "Und dann?", "Dann kommt es.")
        verify(!child(view, "versionSwitcher").visible)
        tryVerify(() => child(view, "sourceLine").text.startsWith("Claude · claude-sonnet-4-5 · 17.12.2026 14:03"))

        const again = child(view, "interpretButton")
        compare(again.text, "Neu deuten")
        press(again)
        verify(child(view, "paceLine").visible)
        idle(view)
        const switcher = child(view, "versionSwitcher")
        verify(switcher.visible)
        compare(child(view, "versionLabel").text, "Fassung 2 von 2")
        compare(view.journal.reading(id).interpretation, "Zweite Deutung.")
        verify(child(view, "sourceLine").text.startsWith("MLX · test-model · "))
        verify(!child(view, "paceLine").visible)
        // The conversation stays with the reading; a line marks where the interpretation changed.
        const mark = findChild(child(view, "message2"), "versionMark")
        verify(mark.visible)
        compare(mark.text, "Neue Deutung mit MLX · test-model")
        verify(!findChild(child(view, "message2"), "messageText").visible)
        compare(findChild(child(view, "message1"), "messageSource").visible, false) // stored before it was recorded

        press(child(view, "previousVersion"))
        compare(child(view, "versionLabel").text, "Fassung 1 von 2")
        compare(view.journal.reading(id).interpretation, "Erste Deutung.")
        tryVerify(() => child(view, "interpretation").Accessible.name === "Erste Deutung.")
        verify(!child(view, "previousVersion").enabled)
        keyClick(Qt.Key_Right, Qt.AltModifier)
        compare(child(view, "versionLabel").text, "Fassung 2 von 2")
        keyClick(Qt.Key_Left, Qt.AltModifier)
        compare(view.journal.reading(id).shownVersion, 0)

        // Removing asks first; "Abbrechen" keeps it.
        const dialog = findChild(switcher, "removeVersionDialog")
        findChild(switcher, "removeVersion").triggered()
        tryVerify(() => dialog.opened)
        compare(dialog.title, "Diese Fassung löschen?")
        findChild(dialog.footer, "keepVersion").clicked()
        tryVerify(() => !dialog.visible)
        compare(view.journal.reading(id).versionCount, 2)
        findChild(switcher, "removeVersion").triggered()
        tryVerify(() => dialog.opened)
        findChild(dialog.footer, "confirmRemoveVersion").clicked()
        compare(view.journal.reading(id).versionCount, 1)
        compare(view.journal.reading(id).interpretation, "Zweite Deutung.")
        verify(!switcher.visible)
    }

    // A new version that is cancelled stores nothing; the switcher is held while it runs.
    function test_cancelledVersionKeepsTheStoredOnes() {
        const view = makeView(["Wort "].concat(Array(60).fill("Wort ")), 60)
        const id = addReading(view)
        Fixtures.addVersion(view.journal, id, "Eins.", "Claude", "c")
        Fixtures.addVersion(view.journal, id, "Zwei.", "Gemini", "g")
        press(child(view, "interpretButton"))
        tryVerify(() => view.interpreter.hasText, 10000)
        verify(!child(view, "previousVersion").enabled)
        compare(child(view, "paceLine").text.indexOf("erste Antwort nach "), 0)
        keyClick(Qt.Key_Escape)
        verify(!view.interpreter.running)
        compare(view.journal.reading(id).versionCount, 2)
        compare(view.journal.reading(id).interpretation, "Zwei.")
        tryVerify(() => child(view, "interpretation").Accessible.name === "Zwei.")
    }

    // An answer stopped at its length ends with the sentence that says so, in view and read out.
    function test_cutIsSeen() {
        const pieces = []
        for (let i = 0; i < 9000; ++i)
            pieces.push(i % 40 === 39 ? "Ende des Absatzes.\n\n" : "Die Sterne stehen gut. ")
        const view = makeView(pieces, -1)
        const id = addReading(view)
        press(child(view, "interpretButton"))
        idle(view)
        const sentence = "Die Antwort war ungewöhnlich lang und wurde abgebrochen."
        const note = child(view, "cutNote")
        tryVerify(() => note.visible)
        compare(note.text, sentence)
        compare(note.Accessible.role, Accessible.AlertMessage)
        verify(!child(view, "errorLine").visible) // said once, where the text ends
        const flickable = view.flickable
        tryVerify(() => {
            const y = note.mapToItem(flickable, 0, 0).y
            return y >= 0 && y + note.height <= flickable.height
        }, 5000, "the sentence is in view")
        // Below the last of the text that stays on show.
        const text = child(view, "interpretation")
        verify(note.y >= text.height - note.height - 10)
        compare(view.journal.reading(id).interpretation, "")
    }

    // A streaming answer in the conversation is read by screen readers as far as it has come.
    function test_streamingBubbleIsReadOut() {
        const view = makeView(Array(40).fill("Die Sense schneidet. "), 80)
        const id = addReading(view)
        Fixtures.setInterpretation(view.journal, id, "Gedeutet.")
        child(view, "questionField").text = "Und die Sense?"
        press(child(view, "sendButton"))
        const text = findChild(child(view, "pendingAnswer"), "messageText")
        tryVerify(() => text.Accessible.name.startsWith("KI: Die Sense schneidet."), 10000)
        const early = text.Accessible.name.length
        verify(view.interpreter.running)
        tryVerify(() => text.Accessible.name.length > early, 10000)
        verify(child(view, "answerPace").visible)
        idle(view)
        // Once stored, the whole answer, which the screen reader's text follows a moment later.
        tryCompare(findChild(child(view, "message1"), "messageText").Accessible, "name",
                   "KI: " + Array(40).fill("Die Sense schneidet.").join(" "))
        verify(findChild(child(view, "message1"), "messageSource").text.startsWith("MLX · test-model · "))
    }

    // Reading aloud: "Vorlesen" sets the engine speaking, "Anhalten" or Escape stops it. Where this machine has no
    // audio device the engine still passes through its states.
    function test_readAloud() {
        const view = makeView()
        const id = addReading(view)
        Fixtures.setInterpretation(view.journal, id, "## Überblick\n\nDas **Kind** beginnt.")
        const button = child(view, "readAloudButton")
        // The engine starts on a thread of its own.
        tryVerify(() => !ReadAloud.starting, 15000)
        if (!ReadAloud.available) {
            verify(!button.visible)
            skip("no speech engine here: " + ReadAloud.unavailableReason)
        }
        verify(!ReadAloud.engineSpeaking)
        compare(button.text, "Vorlesen")
        press(button)
        compare(button.text, "Anhalten")
        // An engine that finds no sound device only when it starts (flite) says so, and the button goes.
        tryVerify(() => ReadAloud.engineSpeaking || !ReadAloud.available, 10000)
        if (!ReadAloud.available) {
            tryVerify(() => !button.visible)
            verify(ReadAloud.unavailableReason !== "")
            skip("the speech engine cannot speak here: " + ReadAloud.unavailableReason)
        }
        press(button)
        tryVerify(() => !ReadAloud.engineSpeaking, 10000)
        compare(button.text, "Vorlesen")

        press(button)
        tryVerify(() => ReadAloud.engineSpeaking, 10000)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !ReadAloud.engineSpeaking, 10000)
        compare(ReadAloud.speakingKey, "")
    }
}

import QtQuick
import QtTest
import Velamora
import VelamoraTest

// The reading screen with a real interpreter talking to a model server on 127.0.0.1.
TestCase {
    id: test
    name: "ReadingView"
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

    function makeView(pieces, status) {
        Fixtures.startModelServer(pieces ?? ["Die Sterne ", "leuchten."], status ?? 200, 30)
        Fixtures.setSetting("provider", "local")
        // The screens' own search finds a model too, so the reading screen leads with the interpretation.
        FakeServer.install()
        FakeServer.setModels(["test-model"])
        const journal = Fixtures.journal()
        const view = createTemporaryObject(contentComponent, test,
                                           { journal: journal, interpreter: Fixtures.interpreter(journal) })
        verify(view)
        return view
    }

    function addReading(view, cards, question, parentID) {
        const reading = Fixtures.deckReading(cards ?? [1, 2, 16], question ?? "Wie wird mein Weg?", parentID ?? "")
        view.journal.addReading(reading)
        return reading.readingID
    }

    function screen(view) {
        const found = findChild(view, "readingView")
        verify(found, "reading screen shown")
        return found
    }

    function child(view, name) {
        return findChild(screen(view), name)
    }

    // Buttons below the fold of the scrolling column are pressed the way a screen reader does.
    function press(button) {
        verify(button.visible, button.objectName + " visible")
        verify(button.enabled, button.objectName + " enabled")
        button.clicked()
    }

    function idle(view) {
        tryVerify(() => !view.interpreter.running, 15000)
    }

    function test_existingReadingShowsItsCardsAtOnce() {
        const view = makeView()
        view.navigation.selection = addReading(view, [1, 2, 16]) // 19 → root 1
        compare(screen(view).faceUp, [true, true, true, true, true])
        verify(child(view, "card4").visible)
        view.navigation.selection = addReading(view, [5, 17, 30]) // 52 → 7, no root
        verify(!child(view, "card4").visible)
    }

    function test_newReadingTurnsItsCardsInOrder() {
        const view = makeView()
        view.navigation.finishReading(Fixtures.deckReading([1, 2, 16], "Neu"))
        const s = screen(view)
        compare(s.faceUp, [false, false, false, false, false])
        tryVerify(() => s.faceUp[0], 2000)
        compare(s.faceUp, [true, false, false, false, false])
        // A card turned by hand before its turn is skipped without a wait.
        s.turnUp(2)
        tryVerify(() => s.faceUp[1], 2000)
        compare(s.faceUp, [true, true, true, false, false])
        tryVerify(() => s.faceUp[3], 2000)
        compare(s.faceUp[4], false)
        tryVerify(() => s.faceUp[4], 2000)
        // Back again later: an ordinary reading, all face up.
        const id = view.navigation.selection
        view.navigation.selection = addReading(view)
        view.navigation.selection = id
        compare(screen(view).faceUp, [true, true, true, true, true])
    }

    function test_interpretationRunAndStoredState() {
        const view = makeView(["\n", "Die Sterne ", "leuchten über dem Reiter."])
        const id = addReading(view)
        view.navigation.selection = id
        verify(!child(view, "conversation") || !child(view, "conversation").visible)
        const button = child(view, "interpretButton")
        compare(button.text, "Deutung erhalten")
        verify(button.enabled)
        press(button)
        tryVerify(() => child(view, "cancelButton").visible)
        verify(!child(view, "interpretButton").visible)
        idle(view)
        compare(view.journal.reading(id).interpretation, "Die Sterne leuchten über dem Reiter.")
        compare(child(view, "interpretButton").text, "Neu deuten")
        verify(child(view, "interpretation").visible)
        // The Rider (card 1) was drawn here, so no warning.
        verify(!child(view, "undrawnWarning").visible)
    }

    function test_undrawnCardsAcrossTheFamily() {
        const view = makeView()
        const base = addReading(view, [1, 2, 3], "Der Turm und ich")
        const followUp = addReading(view, [4, 5, 6], "Weiter", base)
        // The Rider is drawn in the base, and the Tower is named in the base's question.
        Fixtures.setInterpretation(view.journal, followUp, "Der Reiter bringt Nachricht, der Turm schweigt.")
        view.navigation.selection = followUp
        compare(child(view, "undrawnWarning").visible, false)
        Fixtures.setInterpretation(view.journal, followUp, "Die Schlange windet sich, die Vögel auch, der Reiter.")
        tryVerify(() => child(view, "undrawnWarning").visible)
        compare(child(view, "undrawnWarning").Accessible.name,
                "Diese Deutung nennt Karten, die nicht gezogen wurden: Die Schlange und Die Vögel")
    }

    function test_failedRunShowsItsError() {
        const view = makeView([], 500)
        const id = addReading(view)
        view.navigation.selection = id
        press(child(view, "interpretButton"))
        idle(view)
        tryCompare(child(view, "errorLine"), "visible", true)
        compare(child(view, "errorLine").text, "Lokales Modell antwortet mit Fehler 500. kaputt")
        press(child(view, "setupButton"))
        tryCompare(child(view, "setupSheet"), "opened", true)
        child(view, "setupSheet").close()
        tryCompare(screen(view), "showSetup", false)
        compare(view.journal.reading(id).interpretation, "")
        // A cloud provider offers no local setup, and the local model's failure goes with the change; back at the
        // local model, no earlier failure or setup offer comes back.
        screen(view).provider = ProviderKind.Claude
        verify(!child(view, "setupButton").visible)
        compare(Fixtures.setting("provider"), "claude")
        verify(!child(view, "errorLine").visible)
        screen(view).provider = ProviderKind.Local
        verify(!child(view, "errorLine").visible)
        verify(!child(view, "setupButton").visible)
    }

    function test_anotherReadingRunning() {
        const view = makeView(Array(30).fill("Wort "))
        const a = addReading(view, [1, 2, 3], "A")
        const b = addReading(view, [4, 5, 6], "B")
        view.interpreter.startReading(a, ProviderKind.Local)
        view.navigation.selection = b
        verify(!child(view, "interpretButton").enabled)
        verify(!child(view, "cancelButton").visible)
        view.interpreter.cancel()
        verify(child(view, "interpretButton").enabled)
    }

    // Asking again stays possible once a conversation has begun: it adds a version and keeps the conversation.
    function test_rerunOnceAConversationExists() {
        const view = makeView()
        const id = addReading(view)
        Fixtures.setInterpretation(view.journal, id, "Gedeutet.")
        Fixtures.appendChat(view.journal, id, "Frage", "Antwort")
        view.navigation.selection = id
        verify(child(view, "interpretButton").visible)
        verify(child(view, "sendButton").visible)
    }

    function test_conversationSendAndAnswer() {
        const view = makeView(["Die Sense ", "schneidet klar."])
        const id = addReading(view)
        Fixtures.setInterpretation(view.journal, id, "Gedeutet.")
        view.navigation.selection = id
        const field = child(view, "questionField")
        const send = child(view, "sendButton")
        field.text = "   \n "
        verify(!send.enabled)
        field.forceActiveFocus()
        tryVerify(() => field.activeFocus)
        keyClick(Qt.Key_Return)
        compare(Fixtures.serverRequests(), 0)
        field.text = "  Und die Sense?  "
        verify(send.enabled)
        keyClick(Qt.Key_Return)
        tryVerify(() => child(view, "pendingQuestion").visible)
        compare(child(view, "questionField").text, "")
        idle(view)
        const chat = view.journal.reading(id).chatMessages
        compare(chat.length, 2)
        compare(chat[0].text, "Und die Sense?")
        compare(chat[1].text, "Die Sense schneidet klar.")
        verify(!child(view, "pendingQuestion").visible)
    }

    function test_cancelledAnswerReturnsTheQuestion() {
        const view = makeView(Array(40).fill("Wort "))
        const id = addReading(view)
        Fixtures.setInterpretation(view.journal, id, "Gedeutet.")
        view.navigation.selection = id
        child(view, "questionField").text = "Was bedeutet der Klee?"
        press(child(view, "sendButton"))
        tryVerify(() => child(view, "pendingAnswer").visible, 10000)
        press(child(view, "cancelAnswer"))
        compare(child(view, "questionField").text, "Was bedeutet der Klee?")
        verify(!child(view, "chatError").visible)
        verify(!child(view, "pendingQuestion").visible)
        tryVerify(() => Fixtures.serverDisconnects() === 1, 5000)
    }

    function test_draftSurvivesSwitchingReadings() {
        const view = makeView()
        const a = addReading(view, [1, 2, 3], "A")
        const b = addReading(view, [4, 5, 6], "B")
        Fixtures.setInterpretation(view.journal, a, "Gedeutet.")
        view.navigation.selection = a
        child(view, "questionField").text = "Halb geschrieben"
        view.navigation.selection = b
        view.navigation.selection = a
        compare(child(view, "questionField").text, "Halb geschrieben")
    }

    function test_copyThePrompt() {
        const view = makeView()
        const base = addReading(view, [1, 2, 3], "Basis")
        const id = addReading(view, [4, 5, 6], "Vertiefung", base)
        view.navigation.selection = id
        const button = child(view, "copyButton")
        press(button)
        compare(Fixtures.clipboardText(), Fixtures.expectedPrompt(view.journal, id))
        verify(Fixtures.clipboardText().indexOf("HIER IST MEINE LEGUNG") > 0)
        compare(button.Accessible.name, "Kopiert")
        tryCompare(button.Accessible, "name", "Deutungs-Prompt kopieren", 4000)
    }

    function test_followUpFromTheReadingScreen() {
        const view = makeView()
        const base = addReading(view, [1, 2, 3], "Basis")
        view.navigation.selection = base
        verify(child(view, "baseLink").visible === false)
        press(child(view, "followUpButton"))
        compare(view.navigation.selection, "")
        compare(view.navigation.followUpTo.readingID, base)
        // The form links the new reading to the base; it lands under the base in the sidebar.
        view.navigation.finishReading(Fixtures.deckReading([7, 8, 9], "Tiefer", base))
        const sidebar = findChild(view, "sidebar")
        tryCompare(sidebar, "count", 2)
        compare(sidebar.itemAtIndex(1).title, "Tiefer")
        verify(sidebar.itemAtIndex(1).indented)
        // The follow-up's screen links back to its base.
        verify(child(view, "baseLink").visible)
        press(child(view, "baseLink"))
        compare(view.navigation.selection, base)
    }

    function test_chatFailureReturnsTheQuestion() {
        const view = makeView([], 500)
        const id = addReading(view)
        Fixtures.setInterpretation(view.journal, id, "Gedeutet.")
        view.navigation.selection = id
        child(view, "questionField").text = "Und jetzt?"
        press(child(view, "sendButton"))
        idle(view)
        tryCompare(child(view, "chatError"), "visible", true)
        compare(child(view, "chatError").text, "Lokales Modell antwortet mit Fehler 500. kaputt")
        compare(child(view, "questionField").text, "Und jetzt?")
        verify(!child(view, "errorLine").visible) // shown once, in the conversation
        verify(!view.journal.reading(id).hasChat)
    }

    // A model that does not stop is stopped at the limit: what arrived stays on show, with the sentence below it,
    // and nothing is stored.
    function test_overlongAnswerStaysOnShow() {
        const pieces = []
        for (let i = 0; i < 9000; ++i)
            pieces.push(i % 40 === 39 ? "Ende des Absatzes.\n\n" : "Die Sterne stehen gut. ")
        const view = makeView(pieces)
        Fixtures.startModelServer(pieces, 200, -1)
        const sentence = "Die Antwort war ungewöhnlich lang und wurde abgebrochen."
        const id = addReading(view)
        view.navigation.selection = id
        press(child(view, "interpretButton"))
        idle(view)
        const note = findChild(child(view, "interpretation"), "cutNote")
        tryCompare(note, "visible", true)
        compare(note.text, sentence)
        verify(!child(view, "errorLine").visible) // said once, where the text ends
        const text = child(view, "interpretation")
        verify(text.visible)
        tryVerify(() => text.Accessible.name.startsWith("Die Sterne stehen gut."), 5000)
        compare(view.journal.reading(id).interpretation, "")
        verify(child(view, "interpretButton").visible)

        const other = addReading(view, [4, 5, 6], "Und der Garten?")
        Fixtures.setInterpretation(view.journal, other, "Gedeutet.")
        view.navigation.selection = other
        child(view, "questionField").text = "Und weiter?"
        press(child(view, "sendButton"))
        idle(view)
        const answerNote = findChild(child(view, "pendingAnswer"), "cutNote")
        tryCompare(answerNote, "visible", true)
        compare(answerNote.text, sentence)
        verify(!child(view, "chatError").visible)
        verify(child(view, "pendingQuestion").visible)
        verify(child(view, "pendingAnswer").visible)
        verify(!view.journal.reading(other).hasChat)
        // A screen reader's text follows the document a moment later.
        tryVerify(() => child(view, "interpretation").Accessible.name === "Gedeutet.")
    }

    // The whole road: lay a reading in the form, interpret it, ask about it, restart, find everything again.
    function test_roadOfAReading() {
        const view = makeView(["Die Sterne ", "leuchten."])
        const form = findChild(view, "newReadingForm")
        findChild(form, "questionField").text = "Wie wird mein neuer Job?"
        const numbers = [12, 7, 3, 45, 9, 21]
        for (let i = 0; i < 6; ++i)
            findChild(form, "number" + i).text = String(numbers[i])
        press(findChild(form, "layButton"))
        tryVerify(() => view.navigation.showsReading)
        const id = view.navigation.selection
        compare(view.journal.reading(id).cardNumbers, [13, 28, 10])

        press(child(view, "interpretButton"))
        idle(view)
        compare(view.journal.reading(id).interpretation, "Die Sterne leuchten.")
        child(view, "questionField").text = "Und die Sense?"
        press(child(view, "sendButton"))
        idle(view)
        compare(view.journal.reading(id).chatMessages.length, 2)

        const journal = Fixtures.reopen(view.journal)
        const again = createTemporaryObject(contentComponent, test,
                                            { journal: journal, interpreter: Fixtures.interpreter(journal) })
        again.navigation.selection = id
        const reading = journal.reading(id)
        compare(reading.title, "Wie wird mein neuer Job?")
        compare(reading.interpretation, "Die Sterne leuchten.")
        compare(reading.chatMessages[0].text, "Und die Sense?")
        compare(reading.chatMessages[1].text, "Die Sterne leuchten.")
        compare(screen(again).faceUp, [true, true, true, true, true])
        verify(child(again, "interpretation").visible)
        compare(child(again, "interpretButton").text, "Neu deuten")
    }

    // The model's Markdown is shown formatted and read without its markers; the journal keeps it raw. Nothing is
    // loaded for an image, and only a web link opens.
    function test_answerShownFormattedAndSafe() {
        const view = makeView()
        const base = Fixtures.startModelServer(["x"])
        const raw = "## Überblick\n\nDas **Kind** und *frischen Anfang*.\n\n- eins\n- zwei\n\n"
                  + "![Mond](" + base + "/mond.png) ![Datei](file:///etc/hosts) <b>fett</b>\n\n"
                  + "[Web](https://example.org/weg) und [Skript](javascript:alert(1))"
        const id = addReading(view)
        Fixtures.setInterpretation(view.journal, id, raw)
        view.navigation.selection = id
        const text = child(view, "interpretation")
        tryCompare(text.Accessible, "name",
                   "Überblick\nDas Kind und frischen Anfang.\neins\nzwei\nMond Datei <b>fett</b>\nWeb und Skript")
        compare(view.journal.reading(id).interpretation, raw)
        wait(300)
        compare(Fixtures.contentRequests(), 0)

        view.reveal(text)
        const opened = Fixtures.openedUrls().length
        function clickOn(word) {
            const rect = text.positionToRectangle(text.plainText.indexOf(word) + 1)
            mouseClick(text, rect.x + 2, rect.y + rect.height / 2)
        }
        clickOn("Skript")
        clickOn("Web")
        tryVerify(() => Fixtures.openedUrls().length === opened + 1)
        compare(Fixtures.openedUrls()[opened], "https://example.org/weg")
    }

    function test_copyTheInterpretationAndAnAnswer() {
        const view = makeView()
        const id = addReading(view)
        view.navigation.selection = id
        verify(!child(view, "copyInterpretationButton").visible)
        const raw = "**Der Reiter** bringt *Bewegung*.\n\n- rasch"
        Fixtures.setInterpretation(view.journal, id, raw)
        const button = child(view, "copyInterpretationButton")
        press(button)
        compare(Fixtures.clipboardText(), raw)
        compare(button.Accessible.name, "Kopiert")
        tryCompare(button.Accessible, "name", "Deutung kopieren", 4000)

        Fixtures.appendChat(view.journal, id, "Und?", "Die *Sense* schneidet.")
        const bubble = child(view, "message1")
        // Laid out first, so that it is revealed where it really is.
        waitForRendering(view)
        view.reveal(bubble)
        waitForRendering(view)
        mouseClick(bubble, 20, bubble.height / 2, Qt.RightButton)
        const menu = findChild(bubble, "bubbleMenu")
        tryCompare(menu, "opened", true)
        findChild(menu, "copyMessage").triggered()
        compare(Fixtures.clipboardText(), "Die *Sense* schneidet.")
        // The user's own question has nothing to copy from a menu.
        const question = child(view, "message0")
        mouseClick(question, question.width - 20, question.height / 2, Qt.RightButton)
        verify(!findChild(question, "bubbleMenu").opened)
    }

    // While an answer streams, the row with "Abbrechen" stays where it is on screen; scrolling up stops following
    // and "Zum Ende" brings the user back. Escape cancels, unless a dialog is open: then it closes the dialog.
    function test_followTheStreamAndEscape() {
        const view = makeView(Array(400).fill("Eine Zeile, die wächst.\n\n"), 200, 15)
        const id = addReading(view)
        view.navigation.selection = id
        press(child(view, "interpretButton"))
        const cancel = child(view, "cancelButton")
        const text = child(view, "interpretation")
        tryVerify(() => text.visible && text.height > 200, 10000)
        const screenY = () => cancel.mapToItem(view, 0, 0).y
        const held = screenY()
        verify(held > 0 && held + cancel.height < view.height, "in view: " + held)
        const grown = text.height
        tryVerify(() => text.height > grown + 200, 10000)
        verify(Math.abs(screenY() - held) < 2, held + " → " + screenY())
        verify(view.following)
        verify(!findChild(view, "toEndButton").visible)

        view.flickable.contentY -= 300
        verify(!view.following)
        tryVerify(() => findChild(view, "toEndButton").visible)
        const away = view.flickable.contentY
        const later = text.height
        tryVerify(() => text.height > later + 100, 10000)
        compare(view.flickable.contentY, away)
        findChild(view, "toEndButton").clicked()
        verify(view.following)
        const back = screenY()
        verify(back > 0 && back + cancel.height < view.height)

        view.navigation.toDelete = view.journal.reading(id)
        const dialog = findChild(view, "deleteDialog")
        tryCompare(dialog, "opened", true)
        keyClick(Qt.Key_Escape)
        tryCompare(dialog, "visible", false)
        verify(view.interpreter.running)
        view.forceActiveFocus()
        keyClick(Qt.Key_Escape)
        verify(!view.interpreter.running)
        compare(view.journal.reading(id).interpretation, "")
    }

    function test_tabLeavesTheChatField() {
        const view = makeView()
        const id = addReading(view)
        Fixtures.setInterpretation(view.journal, id, "Gedeutet.")
        view.navigation.selection = id
        const field = child(view, "questionField")
        field.forceActiveFocus()
        keyClick(Qt.Key_W)
        keyClick(Qt.Key_Tab)
        compare(field.text, "w")
        verify(child(view, "sendButton").activeFocus)
        keyClick(Qt.Key_Backtab)
        verify(field.activeFocus)
    }
}

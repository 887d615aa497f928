import QtQuick
import QtTest
import Velamora
import VelamoraTest

// What a hostile or hand-edited journal holds is shown safely: markup in every text (typed by a user, arriving in an
// imported journal, written by a model) as the text it is on every screen, with no image fetched from the network or
// read from disk and no crash; and readings of absurd size as far as a screen can hold them.
TestCase {
    id: test
    name: "HostileJournal"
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

    Component {
        id: settingsComponent
        SettingsView {
            width: 520
            height: 900
            interpreter: FakeServer.interpreter
        }
    }

    // The marker every hostile text carries; the walk looks for it in every text item.
    readonly property string marker: "<img src="
    property int port: 0

    function hostile(what) {
        return "<img src=\"http://127.0.0.1:" + port + "/" + what + ".png\"><b>" + what + "</b> <img src=x>"
    }

    function noMarkupShown(view, where) {
        const shown = Fixtures.markupShown(view, marker)
        compare(shown.length, 0, where + ": " + shown.join(", "))
    }

    function initTestCase() {
        port = Fixtures.startBeacon()
    }

    function test_everyScreenShowsMarkupAsText() {
        const journal = Fixtures.journal()
        const view = createTemporaryObject(contentComponent, test,
                                           { journal: journal, interpreter: Fixtures.interpreter(journal) })
        verify(view)
        // A title long enough to be cut short in the sidebar, so that its tooltip shows it whole.
        const base = Fixtures.deckReading([1, 2, 3], hostile("frage") + " und noch viel mehr, bis der Titel nicht mehr in "
                                          + "die Seitenleiste passt und gekürzt wird")
        journal.addReading(base)
        const followUp = Fixtures.deckReading([4, 5, 6], hostile("vertiefung"), base.readingID)
        journal.addReading(followUp)
        Fixtures.setInterpretation(journal, base.readingID, hostile("deutung") + "\n\n![Bild](http://127.0.0.1:" + port
                                   + "/md.png)")
        Fixtures.appendChat(journal, base.readingID, hostile("nachfrage"), hostile("antwort"))
        journal.setReadingNotes(base.readingID, hostile("notiz"))

        findChild(view, "newReadingForm").question = hostile("neu")
        noMarkupShown(view, "new reading form")
        noMarkupShown(view, "sidebar")
        tryVerify(() => findChild(view, "sidebar").itemAtIndex(0))
        const row = findChild(view, "sidebar").itemAtIndex(0)
        mouseMove(row, 20, 10)
        tryVerify(() => row.titleTip && row.titleTip.opened)
        noMarkupShown(view, "sidebar tooltip")

        view.navigation.selection = base.readingID
        tryVerify(() => findChild(view, "readingView"))
        noMarkupShown(view, "base reading")
        view.navigation.selection = followUp.readingID
        tryVerify(() => findChild(view, "baseLink") && findChild(view, "baseLink").visible)
        noMarkupShown(view, "follow-up")
        view.navigation.selection = base.readingID
        tryVerify(() => findChild(view, "followUpLink"))
        noMarkupShown(view, "base with its follow-up")

        view.navigation.followUp(journal.reading(base.readingID))
        tryVerify(() => findChild(view, "newReadingForm"))
        noMarkupShown(view, "follow-up form")

        view.navigation.toDelete = journal.reading(base.readingID)
        tryVerify(() => findChild(view, "deleteDialog").opened)
        noMarkupShown(view, "delete dialog")
        findChild(view, "cancelDelete").clicked()

        findChild(view, "searchField").forceActiveFocus()
        for (const c of "frage")
            keyClick(c)
        tryVerify(() => findChild(view, "sidebar").count > 0)
        noMarkupShown(view, "search")

        mouseClick(findChild(view, "statisticsButton"))
        tryVerify(() => findChild(view, "statisticsView"))
        noMarkupShown(view, "statistics")

        // The share picture draws the title too.
        view.navigation.selection = base.readingID
        tryVerify(() => findChild(view, "exportButton"))
        const png = Fixtures.fileUrl("legung.png")
        verify(findChild(view, "exportButton").exportTo(JournalTransfer.Png, png))
        tryVerify(() => Fixtures.imageSize(png).width > 0, 20000)

        wait(300)
        compare(Fixtures.beaconHits(), 0)
    }

    // A local server may name its models anything.
    function test_modelNamesShowAsText() {
        FakeServer.install()
        FakeServer.setModels([hostile("modell")])
        const view = createTemporaryObject(settingsComponent, test)
        verify(view)
        const picker = findChild(view, "modelPicker")
        tryVerify(() => picker.visible && picker.count === 2, 10000)
        picker.popup.open()
        tryVerify(() => picker.popup.opened)
        noMarkupShown(view, "model list")
        picker.popup.close()
        wait(300)
        compare(Fixtures.beaconHits(), 0)
    }

    // A reading of a million cards, 100,000 steps, 20,000 messages and an interpretation of 10,000 table rows opens
    // with a bounded number of items; earlier messages come on request.
    function test_oversizedReading() {
        const cards = new Array(1000000).fill(7)
        const steps = new Array(100000).fill("Schritt")
        const chat = []
        for (let i = 0; i < 10000; ++i)
            chat.push({ role: "user", text: "Frage " + i }, { role: "assistant", text: "Antwort " + i })
        let table = "| Karte | Bedeutung |\n|---|---|\n"
        for (let i = 0; i < 10000; ++i)
            table += "| " + i + " | Zeile |\n"
        const reading = { id: "3F2504E0-4F89-11D3-9A0C-0305E82C3301", date: 755951400.25, question: "Riesig",
                          mode: "Mischen & Ziehen", numbers: [], cards: cards, essence: 7, steps: steps,
                          interpretation: table, chat: chat }
        const journal = Fixtures.journalFrom(JSON.stringify([reading]))
        verify(journal)
        tryCompare(journal, "count", 1, 20000)
        const view = createTemporaryObject(contentComponent, test,
                                           { journal: journal, interpreter: Fixtures.interpreter(journal) })
        verify(view)
        tryVerify(() => findChild(view, "sidebar").itemAtIndex(0))
        const row = findChild(view, "sidebar").itemAtIndex(0)
        verify(row.detail.split(" ").length < 40, row.detail.length)

        view.navigation.selection = reading.id
        tryVerify(() => findChild(view, "readingView"))
        mouseClick(findChild(view, "mathToggle"))
        const stepsColumn = findChild(view, "steps")
        const shownSteps = []
        for (let i = 0; i < stepsColumn.children.length; ++i) {
            if (stepsColumn.children[i].text !== undefined)
                shownSteps.push(stepsColumn.children[i])
        }
        compare(shownSteps.length, 61)
        compare(shownSteps[60].text, "… und 99940 weitere Schritte, vollständig im exportierten Text.")

        tryVerify(() => findChild(view, "message19999"))
        verify(!findChild(view, "message19899"))
        const earlier = findChild(view, "earlierMessages")
        compare(earlier.text, "Frühere Nachrichten zeigen (19900)")
        earlier.clicked()
        tryVerify(() => findChild(view, "message19800"))
        compare(earlier.text, "Frühere Nachrichten zeigen (19800)")
        compare(journal.reading(reading.id).cardNumbers.length, 36)
    }
}

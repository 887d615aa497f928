import QtQuick
import QtTest
import Velamora
import VelamoraTest

// Exports from the reading screen and the sidebar's journal menu, and taking back what a damaged journal still holds.
// The save dialogs only choose a place; the tests hand the place in directly.
TestCase {
    id: test
    name: "Exports"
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
        const shown = journal || Fixtures.journal()
        const view = createTemporaryObject(contentComponent, test,
                                           { journal: shown, interpreter: Fixtures.interpreter(shown) })
        verify(view)
        return view
    }

    function waitForTransfer(view) {
        const transfer = findChild(view, "transfer")
        tryVerify(() => !transfer.busy && transfer.message !== "", 20000)
        return transfer
    }

    function test_readingExports() {
        const view = makeView()
        const base = Fixtures.deckReading([1, 2, 3], "Mein Weg")
        view.journal.addReading(base)
        view.journal.addReading(Fixtures.deckReading([4, 5, 6], "Weiter", base.readingID))
        view.navigation.selection = base.readingID
        const reading = findChild(view, "readingView")
        const exportButton = findChild(reading, "exportButton")
        compare(exportButton.text, "Exportieren …")

        mouseClick(exportButton)
        const menu = findChild(reading, "exportMenu")
        tryVerify(() => menu.opened)
        compare(findChild(reading, "exportMarkdown").text, "Als Text (Markdown)")
        compare(findChild(reading, "exportPdf").text, "Als PDF")
        compare(findChild(reading, "exportPng").text, "Als Bild (PNG)")
        // The save dialog opens at the documents folder with the suggested name, and closes without writing.
        findChild(reading, "exportPdf").triggered()
        const dialog = exportButton.dialog
        tryVerify(() => dialog.visible)
        verify(dialog.selectedFile.toString().endsWith(".pdf"))
        verify(decodeURIComponent(dialog.selectedFile.toString()).indexOf("/Mein Weg ") > 0)
        dialog.reject()
        tryVerify(() => !dialog.visible)

        const transfer = findChild(view, "transfer")
        compare(transfer.readingFileName(base.readingID, "md").replace(/\d{4}-\d\d-\d\d/, "D"), "Mein Weg D.md")

        const markdown = Fixtures.fileUrl("legung.md")
        verify(exportButton.exportTo(JournalTransfer.Markdown, markdown))
        waitForTransfer(view)
        const text = Fixtures.readFile(markdown)
        verify(text.startsWith("# Mein Weg\n"), text)
        verify(text.indexOf("### Weiter") > 0, text)
        compare(findChild(view, "transferMessage").text, "Gespeichert als legung.md.")

        // The share card at twice the density of the screen's drawing.
        const png = Fixtures.fileUrl("legung.png")
        verify(exportButton.exportTo(JournalTransfer.Png, png))
        tryVerify(() => Fixtures.imageSize(png).width > 0, 20000)
        const size = Fixtures.imageSize(png)
        compare(size.width, 2 * (4 * 180 + 3 * 20 + 80))
        verify(size.height > 2 * 300)
        tryCompare(transfer, "message", "Gespeichert als legung.png.")
        verify(!transfer.failed)
    }

    // The journal as Markdown or as a JSON copy by the chosen name, and a copy comes back in as known readings.
    function test_journalMenu() {
        const view = makeView()
        const a = Fixtures.deckReading([1, 2, 3], "A")
        view.journal.addReading(a)
        const menuButton = findChild(view, "journalMenuButton")
        compare(menuButton.Accessible.name, "Tagebuch")
        mouseClick(menuButton)
        tryVerify(() => findChild(view, "journalMenu").opened)
        compare(findChild(view, "exportJournal").text, "Tagebuch exportieren …")
        compare(findChild(view, "importJournal").text, "Tagebuch importieren …")
        findChild(view, "journalMenu").close()

        const json = Fixtures.fileUrl("kopie.json")
        verify(menuButton.exportTo(json))
        waitForTransfer(view)
        compare(Fixtures.readFile(json), "[" + Fixtures.readingJson(a) + "]")
        const markdown = Fixtures.fileUrl("kopie.md")
        verify(menuButton.exportTo(markdown))
        tryVerify(() => !findChild(view, "transfer").busy, 20000)
        verify(Fixtures.readFile(markdown).startsWith("# Tagebuch"))

        verify(menuButton.importFrom(json))
        tryCompare(findChild(view, "transferMessage"), "text", "Keine Legung übernommen, 1 war schon da.", 20000)
        const dismiss = findChild(view, "dismissTransfer")
        verify(dismiss.visible)
        mouseClick(dismiss)
        tryVerify(() => !findChild(view, "transferStatus").visible)
    }

    // The message about a damaged journal offers its readable readings; they come into the sidebar.
    function test_recoverMovedAsideJournal() {
        const good = Fixtures.readingJson(Fixtures.deckReading([7, 8, 9], "Gerettet"))
        const journal = Fixtures.journalFrom("[" + good + ",{\"id\":\"kaputt\"}")
        const view = makeView(journal)
        verify(findChild(view, "journalError").visible)
        const recover = findChild(view, "recoverButton")
        verify(recover.visible)
        compare(recover.text, "Lesbare Legungen übernehmen")
        mouseClick(recover)
        tryCompare(findChild(view, "transferMessage"), "text", "1 Legung übernommen, 1 war nicht lesbar.", 20000)
        compare(journal.count, 1)
        compare(findChild(view, "sidebar").count, 1)
        // The save that took them in also ends the message, and the offer with it.
        tryVerify(() => !findChild(view, "journalError").visible)
        verify(!recover.visible)
    }
}

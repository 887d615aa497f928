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
        // Without a desktop portal on the test's bus, the app's own dialog opens in the folder used last with the
        // suggested name; a name typed there is the file written, in the format chosen.
        const folder = FilePlaces.parentFolder(Fixtures.fileUrl("x"))
        Fixtures.setSetting("files.lastFolder", FilePlaces.nativePath(folder))
        findChild(reading, "exportPdf").triggered()
        const chooser = exportButton.chooser
        const dialog = chooser.dialog
        tryVerify(() => dialog.opened, 10000)
        compare(chooser.folder, folder)
        const nameField = findChild(dialog.contentItem, "fileNameField")
        verify(nameField.text.startsWith("Mein Weg ") && nameField.text.endsWith(".pdf"), nameField.text)
        nameField.forceActiveFocus()
        nameField.selectAll()
        for (const c of "getippt")
            keyClick(c)
        keyClick(Qt.Key_Return)
        tryVerify(() => !dialog.visible)
        const typed = FilePlaces.resolve(folder, "getippt.pdf")
        tryVerify(() => !findChild(view, "transfer").busy && Fixtures.readFile(typed).startsWith("%PDF-"), 20000)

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

    Component {
        id: shareComponent
        ShareCard {}
    }

    // The share picture names the date, and shows the deeper root beside the quintessence when the reading has one.
    function test_shareCard() {
        const plain = createTemporaryObject(shareComponent, test, { reading: Fixtures.deckReading([1, 2, 3], "Ohne") })
        verify(!findChild(plain, "shareRoot").visible)
        compare(plain.width, 4 * 180 + 3 * 20 + 80)
        const rooted = Fixtures.deckReading([4, 5, 7], "Mit Wurzel")
        verify(rooted.root > 0)
        const card = createTemporaryObject(shareComponent, test, { reading: rooted })
        verify(findChild(card, "shareRoot").visible)
        compare(card.width, 5 * 180 + 4 * 20 + 80)
        const date = findChild(card, "shareDate").text
        verify(date.indexOf(String(new Date().getFullYear())) >= 0, date)
        compare(date, rooted.dateTime.toLocaleDateString(Qt.locale(), Locale.LongFormat))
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

        // The JSON copy chosen in the dialog gets its ending and is written as JSON, the Markdown as Markdown.
        const folder = FilePlaces.parentFolder(Fixtures.fileUrl("x"))
        Fixtures.setSetting("files.lastFolder", FilePlaces.nativePath(folder))
        menuButton.saveChooser.usePortal = false
        findChild(view, "exportJournal").triggered()
        const dialog = menuButton.saveChooser.dialog
        tryVerify(() => dialog.opened)
        verify(findChild(dialog.contentItem, "fileNameField").text.endsWith(".md"))
        findChild(dialog.contentItem, "formatBox").activated(1)
        mouseClick(findChild(dialog.footer, "fileChooserAccept"))
        tryVerify(() => !dialog.visible)
        waitForTransfer(view)
        const json = FilePlaces.resolve(folder, findChild(dialog.contentItem, "fileNameField").text)
        verify(json.toString().endsWith(".json"))
        compare(Fixtures.readFile(json), "[" + Fixtures.readingJson(a) + "]")
        const markdown = Fixtures.fileUrl("kopie.md")
        verify(menuButton.exportTo(markdown, JournalTransfer.Markdown))
        tryVerify(() => !findChild(view, "transfer").busy, 20000)
        verify(Fixtures.readFile(markdown).startsWith("# Tagebuch"))
        // The content follows the choice, not the name.
        const named = Fixtures.fileUrl("kopie.md")
        verify(menuButton.exportTo(named, JournalTransfer.Json))
        tryVerify(() => !findChild(view, "transfer").busy, 20000)
        verify(Fixtures.readFile(named).startsWith("["))

        // Importing goes through the same dialog, which takes only a file that exists.
        menuButton.openChooser.usePortal = false
        findChild(view, "importJournal").triggered()
        const openDialog = menuButton.openChooser.dialog
        tryVerify(() => openDialog.opened)
        compare(findChild(openDialog.footer, "fileChooserAccept").text, "Öffnen")
        openDialog.reject()
        tryVerify(() => !openDialog.visible)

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

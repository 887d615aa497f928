import QtQuick
import QtTest
import Velamora
import VelamoraTest

// The app's own file dialog, which every export and import falls back to where the desktop has no portal: where it
// starts, that a typed name is written, that the ending follows the format, and that nothing is replaced unasked.
TestCase {
    id: test
    name: "FileChooser"
    width: 800
    height: 700
    visible: true
    when: windowShown

    Component {
        id: chooserComponent
        FileChooser {
            usePortal: false
            title: "Speichern"
            formats: [{ label: "Markdown (*.md)", suffix: "md" }, { label: "JSON (*.json)", suffix: "json" }]
        }
    }

    SignalSpy {
        id: chosenSpy
        signalName: "chosen"
    }

    // A chooser open in a folder of its own, proposing `name`.
    function openIn(name, properties) {
        const folder = FilePlaces.parentFolder(Fixtures.fileUrl("x"))
        Fixtures.setSetting("files.lastFolder", FilePlaces.nativePath(folder))
        const chooser = createTemporaryObject(chooserComponent, test, properties || {})
        chosenSpy.clear()
        chosenSpy.target = chooser
        chooser.open(name)
        tryVerify(() => chooser.dialog.opened)
        compare(chooser.folder, folder)
        return chooser
    }

    function type(chooser, text) {
        const field = findChild(chooser.dialog.contentItem, "fileNameField")
        field.forceActiveFocus()
        field.selectAll()
        for (const c of text)
            keyClick(c)
        keyClick(Qt.Key_Return)
    }

    function test_places_data() {
        return [
            { tag: "another format's ending", name: "Mein Weg 2026-12-17.md", suffix: "pdf", expected: "Mein Weg 2026-12-17.pdf" },
            { tag: "no ending", name: "kopie", suffix: "json", expected: "kopie.json" },
            { tag: "a dot that is no ending", name: "Juni 1.5", suffix: "pdf", expected: "Juni 1.5.pdf" },
            { tag: "its own ending in capitals", name: "Juni.PDF", suffix: "pdf", expected: "Juni.PDF" },
            { tag: "a hidden file", name: ".md", suffix: "json", expected: ".md.json" },
            { tag: "every file", name: "x.md", suffix: "", expected: "x.md" },
        ]
    }
    function test_places(data) {
        compare(FilePlaces.withSuffix(data.name, data.suffix), data.expected)
    }

    function test_resolve() {
        const folder = FilePlaces.parentFolder(Fixtures.fileUrl("x"))
        const path = FilePlaces.nativePath(folder)
        compare(FilePlaces.nativePath(FilePlaces.resolve(folder, " kopie.md ")), path + "/kopie.md")
        compare(FilePlaces.nativePath(FilePlaces.resolve(folder, "../kopie.md")),
                FilePlaces.nativePath(FilePlaces.parentFolder(folder)) + "/kopie.md")
        compare(FilePlaces.nativePath(FilePlaces.resolve(folder, "/tmp/a.md")), "/tmp/a.md")
        compare(FilePlaces.resolve(folder, "~/a.md"), FilePlaces.resolve(FilePlaces.homeFolder(), "a.md"))
        compare(FilePlaces.resolve(folder, "  ").toString(), "")
        compare(FilePlaces.problem(FilePlaces.resolve(folder, "nirgends/a.md"), true),
                "Den Ordner „" + path + "/nirgends“ gibt es nicht.")
        compare(FilePlaces.problem(folder, true), "„" + FilePlaces.fileName(folder) + "“ ist ein Ordner.")
        compare(FilePlaces.problem(FilePlaces.resolve(folder, "a.json"), false), "Die Datei „a.json“ gibt es nicht.")
        compare(FilePlaces.problem(FilePlaces.resolve(folder, "a.json"), true), "")
    }

    // A remembered folder that is gone gives way to the documents folder where it exists, else to the home folder.
    function test_startFolder() {
        const folder = FilePlaces.parentFolder(Fixtures.fileUrl("x"))
        Fixtures.setSetting("files.lastFolder", FilePlaces.nativePath(folder) + "/weg")
        const documents = Fixtures.documentsFolder()
        compare(FilePlaces.startFolder(), FilePlaces.isFolder(documents) ? documents : FilePlaces.homeFolder())
        FilePlaces.remember(FilePlaces.resolve(folder, "a.md"))
        compare(FilePlaces.startFolder(), folder)
    }

    // The labels are German under the German interface, and a name typed and confirmed with Return is the file.
    function test_typedName() {
        const chooser = openIn("Tagebuch 2026-12-17.md")
        const content = chooser.dialog.contentItem
        compare(findChild(content, "fileNameField").text, "Tagebuch 2026-12-17.md")
        compare(findChild(chooser.dialog.footer, "fileChooserAccept").text, "Speichern")
        compare(findChild(chooser.dialog.footer, "fileChooserCancel").text, "Abbrechen")
        type(chooser, "kopie")
        compare(chosenSpy.count, 1)
        compare(FilePlaces.nativePath(chosenSpy.signalArguments[0][0]), FilePlaces.nativePath(chooser.folder) + "/kopie.md")
        compare(chosenSpy.signalArguments[0][1], 0)
        tryVerify(() => !chooser.dialog.visible)
        // The next dialog starts where this one saved.
        compare(FilePlaces.startFolder(), chooser.folder)
    }

    // Choosing the JSON copy gives the name its ending, and the choice travels with the file.
    function test_formatDecides() {
        const chooser = openIn("Tagebuch.md")
        const box = findChild(chooser.dialog.contentItem, "formatBox")
        verify(box.visible)
        box.activated(1)
        compare(findChild(chooser.dialog.contentItem, "fileNameField").text, "Tagebuch.json")
        // A name typed with the other format's ending still gets the chosen one.
        type(chooser, "x.md")
        compare(chosenSpy.count, 1)
        verify(chosenSpy.signalArguments[0][0].toString().endsWith("/x.json"))
        compare(chosenSpy.signalArguments[0][1], 1)
    }

    function test_overwriteAsks() {
        const chooser = openIn("kopie.md")
        verify(Fixtures.writeFile(FilePlaces.resolve(chooser.folder, "kopie.md"), "alt"))
        type(chooser, "kopie")
        tryVerify(() => chooser.overwriteQuestion.opened)
        compare(chooser.overwriteQuestion.title, "„kopie.md“ ersetzen?")
        compare(chosenSpy.count, 0)
        // Keeping the file leads back to the dialog, to choose another name.
        mouseClick(findChild(chooser.overwriteQuestion.footer, "keepFile"))
        tryVerify(() => !chooser.overwriteQuestion.visible)
        verify(chooser.dialog.visible)
        compare(chosenSpy.count, 0)
        type(chooser, "kopie.md")
        tryVerify(() => chooser.overwriteQuestion.opened)
        mouseClick(findChild(chooser.overwriteQuestion.footer, "replaceFile"))
        compare(chosenSpy.count, 1)
        verify(chosenSpy.signalArguments[0][0].toString().endsWith("/kopie.md"))
        tryVerify(() => !chooser.dialog.visible)
    }

    // A folder that does not exist is said, and the dialog stays; a typed folder that does exist opens.
    function test_folders() {
        const chooser = openIn("a.md")
        const start = chooser.folder
        type(chooser, "nirgends/a.md")
        compare(chosenSpy.count, 0)
        compare(findChild(chooser.dialog.contentItem, "fileChooserMessage").text,
                "Den Ordner „" + FilePlaces.nativePath(start) + "/nirgends“ gibt es nicht.")
        verify(chooser.dialog.visible)
        verify(Fixtures.writeFile(FilePlaces.resolve(start, "unter/alt.md"), "alt"))
        type(chooser, "unter")
        compare(chooser.folder, FilePlaces.resolve(start, "unter"))
        // The proposed name stays, and the folder's Markdown file is listed.
        compare(findChild(chooser.dialog.contentItem, "fileNameField").text, "a.md")
        tryCompare(findChild(chooser.dialog.contentItem, "fileList"), "count", 1)
        mouseClick(findChild(chooser.dialog.contentItem, "folderUp"))
        compare(chooser.folder, start)
        compare(chosenSpy.count, 0)
    }

    // Opening: only a file that exists is taken.
    function test_open() {
        const chooser = openIn("", { saving: false, title: "Öffnen" })
        compare(findChild(chooser.dialog.footer, "fileChooserAccept").text, "Öffnen")
        type(chooser, "fehlt.json")
        compare(chosenSpy.count, 0)
        compare(findChild(chooser.dialog.contentItem, "fileChooserMessage").text, "Die Datei „fehlt.json“ gibt es nicht.")
        verify(Fixtures.writeFile(FilePlaces.resolve(chooser.folder, "da.json"), "[]"))
        type(chooser, "da.json")
        compare(chosenSpy.count, 1)
    }
}

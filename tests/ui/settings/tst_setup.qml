import QtQuick
import QtTest
import Velamora
import VelamoraTest

// The setup assistant as a sheet over a window, against a loopback Ollama: what each stage shows, the website
// button, a daemon that starts while the sheet is open, downloads that report, fail or are cancelled by closing.
TestCase {
    id: test
    name: "SetupView"
    width: 700
    height: 700
    visible: true
    when: windowShown

    Component {
        id: setupComponent
        SetupView {
            interpreter: FakeServer.interpreter
        }
    }

    function init() {
        FakeServer.install()
        Fixtures.removeSetting("model.local")
    }

    function openSheet() {
        const sheet = createTemporaryObject(setupComponent, test)
        verify(sheet)
        sheet.open()
        tryCompare(sheet, "opened", true)
        return sheet
    }

    function shown(sheet, name) {
        const item = findChild(sheet.contentItem, name)
        verify(item, name)
        return item.visible
    }

    function test_stages_data() {
        return [
            { tag: "nothing listens", running: false, models: [], daemon: false, stage: SetupController.NoServer,
              part: "noServerSteps" },
            { tag: "daemon without a model", running: true, models: [], daemon: true, stage: SetupController.NoModel,
              part: "noModelSteps" },
            { tag: "a model is there", running: true, models: ["gemma4:12b"], daemon: true, stage: SetupController.Ready,
              part: "ready" },
        ]
    }

    function test_stages(data) {
        FakeServer.setRunning(data.running)
        FakeServer.setModels(data.models)
        FakeServer.setDaemon(data.daemon)
        const sheet = openSheet()
        compare(sheet.controller.stage, SetupController.Searching)
        verify(shown(sheet, "setupSpinner"))
        tryCompare(sheet.controller, "stage", data.stage, 10000)
        verify(!shown(sheet, "setupSpinner"))
        for (const part of ["noServerSteps", "noModelSteps", "ready"])
            compare(shown(sheet, part), part === data.part, part)
        verify(!shown(sheet, "setupError"))
        compare(findChild(sheet.contentItem, "closeSetup").text, "Schließen")
        if (data.stage === SetupController.Ready)
            compare(findChild(sheet.contentItem, "readyLabel").text, "Bereit: gemma4:12b (Ollama)")
        if (data.stage === SetupController.NoModel) {
            compare(findChild(sheet.contentItem, "offer").text,
                    "Für diesen Computer empfohlen: " + sheet.controller.offerModel + ", etwa "
                    + sheet.controller.offerGigabytes + " GB")
            verify(sheet.controller.offerModel.startsWith("gemma4:"))
        }
    }

    function test_websiteAndADaemonThatStarts() {
        FakeServer.setRunning(false)
        const sheet = openSheet()
        tryCompare(sheet.controller, "stage", SetupController.NoServer, 10000)
        const before = Fixtures.openedUrls().length
        mouseClick(findChild(sheet.contentItem, "openWebsite"))
        compare(Fixtures.openedUrls().length, before + 1)
        compare(Fixtures.openedUrls()[before], "https://ollama.com/download")

        // Ollama is started while the sheet stays open: it moves on by itself.
        FakeServer.setRunning(true)
        tryCompare(sheet.controller, "stage", SetupController.NoModel, 10000)
        verify(shown(sheet, "download"))
    }

    function test_downloadCancelledByClosing() {
        const sheet = openSheet()
        tryCompare(sheet.controller, "stage", SetupController.NoModel, 10000)
        mouseClick(findChild(sheet.contentItem, "download"))

        const bar = findChild(sheet.contentItem, "downloadProgress")
        const close = findChild(sheet.contentItem, "closeSetup")
        verify(bar.visible)
        verify(!shown(sheet, "download"))
        // Nothing reported yet: the bar cannot know how far it is.
        verify(bar.indeterminate)
        compare(close.text, "Abbrechen")
        tryCompare(bar, "indeterminate", false, 10000)
        compare(bar.value, 0.25)
        compare(FakeServer.pulledModel, sheet.controller.offerModel)

        // Escape closes the sheet, and with it the download, without a message.
        keyClick(Qt.Key_Escape)
        tryCompare(sheet, "visible", false)
        tryCompare(FakeServer, "disconnects", 1, 10000)
        verify(!sheet.controller.downloading)
        compare(sheet.controller.error, "")

        // Open again: from the start.
        sheet.open()
        compare(sheet.controller.stage, SetupController.Searching)
        compare(close.text, "Schließen")
        verify(!bar.visible)
        tryCompare(sheet.controller, "stage", SetupController.NoModel, 10000)
        verify(!sheet.controller.hasProgress)
        mouseClick(close)
        tryCompare(sheet, "visible", false)
    }

    function test_downloadFailsThenSucceeds() {
        FakeServer.setPull("fail")
        const sheet = openSheet()
        tryCompare(sheet.controller, "stage", SetupController.NoModel, 10000)
        mouseClick(findChild(sheet.contentItem, "download"))
        const error = findChild(sheet.contentItem, "setupError")
        tryCompare(error, "visible", true, 10000)
        compare(error.text, "pull model manifest: file does not exist")
        compare(String(error.color), "#ffa500")
        verify(error.selectByMouse)
        // Offered again once the check after it has run.
        tryVerify(() => shown(sheet, "download") && !sheet.controller.downloading, 10000)
        compare(sheet.controller.stage, SetupController.NoModel)

        FakeServer.setPull("succeed")
        mouseClick(findChild(sheet.contentItem, "download"))
        verify(!error.visible)
        tryCompare(sheet.controller, "stage", SetupController.Ready, 10000)
        compare(findChild(sheet.contentItem, "readyLabel").text, "Bereit: " + sheet.controller.offerModel + " (Ollama)")
        verify(!error.visible)
    }

    // Visible controls and labels that a screen reader would meet without a name.
    function unnamed(item, found) {
        const kind = String(item).replace(/_QML.*|\(.*/, "")
        if (["Button", "BusyIndicator", "ProgressBar", "Label", "ErrorText"].indexOf(kind) >= 0) {
            if (item.visible && !item.Accessible.ignored && !item.Accessible.name)
                found.push(String(item) + " " + (item.text || ""))
            return found
        }
        for (let i = 0; i < item.children.length; ++i)
            unnamed(item.children[i], found)
        return found
    }

    function test_screenReader() {
        FakeServer.setRunning(false)
        FakeServer.setPull("fail")
        const sheet = openSheet()
        compare(sheet.contentItem.Accessible.name, "Lokales Modell einrichten")
        compare(unnamed(sheet.contentItem, []), [])
        tryCompare(sheet.controller, "stage", SetupController.NoServer, 10000)
        compare(unnamed(sheet.contentItem, []), [])

        // Pressed the way a screen reader presses it.
        const before = Fixtures.openedUrls().length
        findChild(sheet.contentItem, "openWebsite").Accessible.pressAction()
        compare(Fixtures.openedUrls().length, before + 1)

        FakeServer.setRunning(true)
        tryCompare(sheet.controller, "stage", SetupController.NoModel, 10000)
        findChild(sheet.contentItem, "download").Accessible.pressAction()
        compare(unnamed(sheet.contentItem, []), [])
        tryVerify(() => findChild(sheet.contentItem, "setupError").visible, 10000)
        compare(unnamed(sheet.contentItem, []), [])
        findChild(sheet.contentItem, "closeSetup").Accessible.pressAction()
        tryCompare(sheet, "visible", false)
    }
}

import QtQuick
import QtQuick.Controls as QQC2
import Velamora

// "Exportieren …" on the reading screen: the reading as Markdown, PDF or a share picture, each through the save
// dialog under a name made of its title and date.
SecondaryButton {
    id: root

    // A `reading` value.
    required property var reading
    required property JournalTransfer transfer

    // The picture is drawn this many times as finely as on a screen of standard density.
    readonly property real pixelRatio: 2
    readonly property alias chooser: chooser

    objectName: "exportButton"
    text: qsTr("Exportieren …")
    enabled: !transfer.busy && reading !== undefined && reading !== null
    onClicked: menu.popup(root, 0, root.height)

    function extension(format) {
        return format === JournalTransfer.Pdf ? "pdf" : format === JournalTransfer.Png ? "png" : "md"
    }

    // The dialog only chooses the place; everything after it is here, where a test can reach it.
    function exportTo(format, url) {
        if (format === JournalTransfer.Png)
            return saveShareCard(url)
        return transfer.exportReading(reading.readingID, format, url)
    }

    // The formats in the order the save dialog offers them.
    readonly property var formats: [JournalTransfer.Markdown, JournalTransfer.Pdf, JournalTransfer.Png]

    function ask(format) {
        chooser.format = formats.indexOf(format)
        chooser.open(transfer.readingFileName(reading.readingID, extension(format)))
    }

    // Drawn off screen for the moment of the grab, at the finer density.
    function saveShareCard(url) {
        const path = root.transfer.localPath(url)
        if (path === "" || shareLoader.active)
            return false
        shareLoader.target = url
        shareLoader.active = true
        return true
    }

    QQC2.Menu {
        id: menu
        objectName: "exportMenu"

        QQC2.MenuItem {
            objectName: "exportMarkdown"
            text: qsTr("Als Text (Markdown)")
            onTriggered: root.ask(JournalTransfer.Markdown)
        }
        QQC2.MenuItem {
            objectName: "exportPdf"
            text: qsTr("Als PDF")
            onTriggered: root.ask(JournalTransfer.Pdf)
        }
        QQC2.MenuItem {
            objectName: "exportPng"
            text: qsTr("Als Bild (PNG)")
            onTriggered: root.ask(JournalTransfer.Png)
        }
    }

    // The dialog may change the format; the file is written in the one chosen last.
    FileChooser {
        id: chooser
        objectName: "exportChooser"
        title: qsTr("Legung exportieren")
        formats: [{ label: qsTr("Markdown (*.md)"), suffix: "md" }, { label: qsTr("PDF (*.pdf)"), suffix: "pdf" },
                  { label: qsTr("PNG-Bild (*.png)"), suffix: "png" }]
        onChosen: (file, index) => root.exportTo(root.formats[index], file)
    }

    // Holds the share card: a parent of no size that clips it, so the window never shows it, while the grab still
    // draws all of it.
    Item {
        width: 0
        height: 0
        clip: true

        Loader {
            id: shareLoader
            objectName: "shareLoader"
            property url target
            active: false
            sourceComponent: ShareCard {}
            onLoaded: {
                const card = item as ShareCard
                card.reading = root.reading
                // The cards lay themselves out in the first frame; the grab waits for it.
                Qt.callLater(() => {
                    const grabbed = card.grabToImage(result => {
                        const ok = result.saveToFile(root.transfer.localPath(shareLoader.target))
                        shareLoader.active = false
                        root.transfer.report(ok, shareLoader.target)
                    }, Qt.size(card.width * root.pixelRatio, card.height * root.pixelRatio))
                    if (!grabbed) {
                        shareLoader.active = false
                        root.transfer.report(false, shareLoader.target)
                    }
                })
            }
        }
    }
}

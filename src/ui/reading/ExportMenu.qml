import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Dialogs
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
    readonly property alias dialog: dialog
    // The format a save dialog is open for.
    property int pending: JournalTransfer.Markdown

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

    function ask(format) {
        pending = format
        const name = transfer.readingFileName(reading.readingID, extension(format))
        dialog.nameFilters = [format === JournalTransfer.Markdown ? qsTr("Markdown (*.md)")
                              : format === JournalTransfer.Pdf ? qsTr("PDF (*.pdf)") : qsTr("PNG-Bild (*.png)")]
        dialog.currentFolder = root.transfer.documentsFolder()
        dialog.selectedFile = root.transfer.documentsFolder() + "/" + encodeURIComponent(name)
        dialog.open()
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

    FileDialog {
        id: dialog
        objectName: "exportDialog"
        fileMode: FileDialog.SaveFile
        onAccepted: root.exportTo(root.pending, selectedFile)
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

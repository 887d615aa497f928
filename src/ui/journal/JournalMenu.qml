pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Dialogs
import Velamora

// The sidebar's menu for the journal as a whole: writing it out as one file and taking in readings from a file.
SecondaryButton {
    id: root

    required property JournalTransfer transfer

    objectName: "journalMenuButton"
    text: qsTr("Tagebuch") + " …"
    enabled: !transfer.busy
    Accessible.name: qsTr("Tagebuch")
    Accessible.role: Accessible.ButtonMenu
    // Opens upwards: the button sits at the sidebar's foot.
    onClicked: menu.popup(root, 0, -menu.implicitHeight)

    // The dialogs only choose the file; everything after them is here, where a test can reach it.
    function exportTo(url) {
        // The name the user chose decides the format; a JSON copy keeps the journal's own format.
        const format = url.toString().toLowerCase().endsWith(".json") ? JournalTransfer.Json : JournalTransfer.Markdown
        return transfer.exportJournal(format, url)
    }
    function importFrom(url) {
        return transfer.importJournal(url)
    }

    QQC2.Menu {
        id: menu
        objectName: "journalMenu"

        QQC2.MenuItem {
            objectName: "exportJournal"
            text: qsTr("Tagebuch exportieren …")
            onTriggered: {
                saveDialog.currentFolder = root.transfer.documentsFolder()
                saveDialog.selectedFile = root.transfer.documentsFolder() + "/"
                        + encodeURIComponent(root.transfer.journalFileName("md"))
                saveDialog.open()
            }
        }
        QQC2.MenuItem {
            objectName: "importJournal"
            text: qsTr("Tagebuch importieren …")
            onTriggered: {
                openDialog.currentFolder = root.transfer.documentsFolder()
                openDialog.open()
            }
        }
    }

    FileDialog {
        id: saveDialog
        fileMode: FileDialog.SaveFile
        nameFilters: [qsTr("Markdown (*.md)"), qsTr("JSON-Kopie des Tagebuchs (*.json)")]
        // The chosen kind of file gets its extension when the name has none of the two.
        onAccepted: {
            let url = selectedFile.toString()
            if (!/\.(md|json)$/i.test(url))
                url += selectedNameFilter.index === 1 ? ".json" : ".md"
            root.exportTo(url)
        }
    }

    FileDialog {
        id: openDialog
        fileMode: FileDialog.OpenFile
        nameFilters: [qsTr("Tagebuch (*.json)"), qsTr("Alle Dateien (*)")]
        onAccepted: root.importFrom(selectedFile)
    }
}

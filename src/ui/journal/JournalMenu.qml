pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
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
    onClicked: {
        if (!menu)
            partsComponent.createObject(root)
        menu.popup(root, 0, -menu.implicitHeight)
    }

    // The menu and its dialogs are made on the first click: a start that never writes out or takes in the journal
    // should not pay for them before its first frame.
    property QQC2.Menu menu: null
    property FileChooser saveChooser: null
    property FileChooser openChooser: null

    // The dialogs only choose the file; everything after them is here, where a test can reach it. The chosen format
    // decides what is written, whatever the name.
    function exportTo(url, format) {
        return transfer.exportJournal(format, url)
    }
    function importFrom(url) {
        return transfer.importJournal(url)
    }

    Component {
        id: partsComponent

        Item {
            Component.onCompleted: {
                root.menu = menu
                root.saveChooser = saveChooser
                root.openChooser = openChooser
            }

            QQC2.Menu {
                id: menu
                objectName: "journalMenu"

                QQC2.MenuItem {
                    objectName: "exportJournal"
                    text: qsTr("Tagebuch exportieren …")
                    onTriggered: {
                        saveChooser.format = 0
                        saveChooser.open(root.transfer.journalFileName("md"))
                    }
                }
                QQC2.MenuItem {
                    objectName: "importJournal"
                    text: qsTr("Tagebuch importieren …")
                    onTriggered: {
                        openChooser.format = 0
                        openChooser.open("")
                    }
                }
            }

            FileChooser {
                id: saveChooser
                objectName: "journalSaveChooser"
                title: qsTr("Tagebuch exportieren")
                formats: [{ label: qsTr("Markdown (*.md)"), suffix: "md" },
                          { label: qsTr("JSON-Kopie des Tagebuchs (*.json)"), suffix: "json" }]
                onChosen: (file, index) => root.exportTo(file, index === 1 ? JournalTransfer.Json
                                                                          : JournalTransfer.Markdown)
            }

            FileChooser {
                id: openChooser
                objectName: "journalOpenChooser"
                saving: false
                title: qsTr("Tagebuch importieren")
                formats: [{ label: qsTr("Tagebuch (*.json)"), suffix: "json" },
                          { label: qsTr("Alle Dateien (*)"), suffix: "" }]
                onChosen: file => root.importFrom(file)
            }
        }
    }
}

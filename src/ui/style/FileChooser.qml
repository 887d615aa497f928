pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import Qt.labs.folderlistmodel
import Velamora

// Choosing a file to save to or to open, the same way for every export and import: the desktop's own dialog through
// its portal where one answers, else the app's own dialog below (Qt's built-in fallback dialog loses a typed name and
// speaks English). Either way the name's ending follows the chosen format, an existing file is replaced only when the
// user says so, and the folder is remembered for the next dialog.
Item {
    id: root

    property bool saving: true
    property string title
    // The formats to choose among, as { label, suffix }; an empty suffix stands for every file.
    property var formats: []
    // The chosen format's index.
    property int format: 0
    // False leaves the desktop's portal alone: the app's own dialog opens at once.
    property bool usePortal: true

    readonly property alias dialog: dialog
    readonly property alias overwriteQuestion: overwriteQuestion
    // The folder the app's own dialog shows.
    property url folder
    property url pendingFile
    // The name offered when the dialog opened, kept when the user walks into another folder.
    property string proposedName

    // The file was chosen, with the format it is to be written in.
    signal chosen(url file, int format)

    // Opens the dialog, proposing `name` (saving) in the folder used last.
    function open(name) {
        folder = FilePlaces.startFolder()
        const proposed = saving ? FilePlaces.withSuffix(name ?? "", suffix(format)) : ""
        proposedName = proposed
        nameField.text = proposed
        dialog.message = ""
        if (usePortal)
            portal.ask(saving, title, folder, proposed, formats, format, Window.window)
        else
            dialog.open()
    }

    function suffix(index) {
        const entry = formats[index]
        return entry ? entry.suffix : ""
    }

    // Takes a choice from either dialog: the ending is made to fit the format, and the checks the system can make
    // beforehand are made, so that no choice ends in silence. `asked`: the dialog asked about replacing already.
    function submit(file, index, asked) {
        format = index
        const target = saving ? FilePlaces.withSuffixUrl(file, suffix(index)) : file
        const problem = FilePlaces.problem(target, saving)
        if (problem !== "") {
            dialog.message = problem
            if (!dialog.visible)
                dialog.open()
            return false
        }
        if (saving && FilePlaces.exists(target) && !(asked && target.toString() === file.toString())) {
            pendingFile = target
            overwriteQuestion.open()
            return false
        }
        deliver(target)
        return true
    }

    function deliver(file) {
        dialog.close()
        FilePlaces.remember(file)
        chosen(file, format)
    }

    // What the name field holds: a folder opens, anything else is the file.
    function accept() {
        const typed = FilePlaces.resolve(folder, nameField.text)
        if (String(typed) === "") {
            dialog.message = FilePlaces.problem(typed, saving)
            return false
        }
        if (FilePlaces.isFolder(typed)) {
            folder = typed
            nameField.text = saving ? proposedName : ""
            return false
        }
        return submit(typed, format, false)
    }

    DesktopPortal {
        id: portal
        onChosen: (file, index) => root.submit(file, index, true)
        onUnavailable: dialog.open()
    }

    QQC2.Dialog {
        id: dialog
        objectName: "fileChooserDialog"
        parent: QQC2.Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(640, (parent ? parent.width : 688) - 48)
        height: Math.min(560, (parent ? parent.height : 608) - 48)
        modal: true
        focus: true
        padding: 20
        topPadding: 8
        title: root.title

        // Why the last choice could not be taken; empty while nothing went wrong.
        property string message

        QQC2.Overlay.modal: Rectangle {
            color: Qt.rgba(0, 0, 0, 0.5)
        }
        background: Rectangle {
            color: Theme.sheet
            radius: 14
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }
        header: QQC2.Label {
            textFormat: Text.PlainText
            padding: 20
            bottomPadding: 4
            text: dialog.title
            font: Theme.heading(19)
            color: Theme.gold
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        onOpened: {
            nameField.forceActiveFocus()
            if (root.saving) {
                // The name without its ending is selected, ready to be typed over.
                const dot = nameField.text.lastIndexOf(".")
                nameField.select(0, dot > 0 ? dot : nameField.text.length)
            }
        }

        // Named parts of our own content: no style has one to replace, so deferring it gains nothing.
        contentItem: ColumnLayout { // qmllint disable deferred-property-id
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                SecondaryButton {
                    objectName: "folderUp"
                    text: "↑"
                    Accessible.name: qsTr("Übergeordneter Ordner")
                    onClicked: root.folder = FilePlaces.parentFolder(root.folder)
                }
                QQC2.TextField {
                    id: folderField
                    objectName: "folderField"
                    Layout.fillWidth: true
                    text: FilePlaces.nativePath(root.folder)
                    font: Theme.text(13)
                    Accessible.name: qsTr("Ordner")
                    onAccepted: {
                        const place = FilePlaces.resolve(root.folder, text)
                        if (FilePlaces.isFolder(place)) {
                            root.folder = place
                            dialog.message = ""
                        } else {
                            dialog.message = qsTr("Den Ordner „%1“ gibt es nicht.").arg(text)
                        }
                    }
                }
            }

            ListView {
                id: list
                objectName: "fileList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                QQC2.ScrollBar.vertical: QQC2.ScrollBar {
                    policy: QQC2.ScrollBar.AsNeeded
                }
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Dateien")

                model: FolderListModel {
                    folder: root.folder
                    showDirsFirst: true
                    showDotAndDotDot: false
                    showHidden: false
                    sortCaseSensitive: false
                    nameFilters: {
                        const suffix = root.suffix(root.format)
                        return suffix === "" ? ["*"] : ["*." + suffix]
                    }
                }

                delegate: QQC2.ItemDelegate {
                    id: entry
                    required property string fileName
                    required property url fileUrl
                    required property bool fileIsDir
                    width: ListView.view.width
                    text: fileIsDir ? fileName + "/" : fileName
                    font: Theme.text(14)
                    Accessible.name: text
                    contentItem: Text {
                        text: entry.text
                        textFormat: Text.PlainText
                        font: entry.font
                        color: entry.fileIsDir ? Theme.gold : "white"
                        elide: Text.ElideMiddle
                        verticalAlignment: Text.AlignVCenter
                        Accessible.ignored: true
                    }
                    onClicked: {
                        if (fileIsDir)
                            root.folder = fileUrl
                        else
                            nameField.text = fileName
                    }
                    onDoubleClicked: {
                        if (!fileIsDir)
                            root.submit(fileUrl, root.format, false)
                    }
                }

                Text {
                    anchors.centerIn: parent
                    visible: list.count === 0
                    textFormat: Text.PlainText
                    text: qsTr("Keine passenden Dateien in diesem Ordner.")
                    font: Theme.text(13)
                    color: Theme.muted
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 10
                rowSpacing: 8

                QQC2.Label {
                    textFormat: Text.PlainText
                    text: root.saving ? qsTr("Dateiname:") : qsTr("Datei:")
                    font: Theme.text(14)
                    color: "white"
                }
                QQC2.TextField {
                    id: nameField
                    objectName: "fileNameField"
                    Layout.fillWidth: true
                    font: Theme.text(14)
                    Accessible.name: root.saving ? qsTr("Dateiname") : qsTr("Datei")
                    onTextEdited: dialog.message = ""
                    onAccepted: root.accept()
                }

                QQC2.Label {
                    textFormat: Text.PlainText
                    visible: root.formats.length > 1
                    text: qsTr("Format:")
                    font: Theme.text(14)
                    color: "white"
                }
                PlainComboBox {
                    id: formatBox
                    objectName: "formatBox"
                    visible: root.formats.length > 1
                    Layout.fillWidth: true
                    font: Theme.text(14)
                    model: root.formats.map(entry => entry.label)
                    currentIndex: root.format
                    Accessible.name: qsTr("Format")
                    onActivated: index => {
                        root.format = index
                        if (root.saving)
                            nameField.text = FilePlaces.withSuffix(nameField.text, root.suffix(index))
                    }
                }
            }

            ErrorText {
                objectName: "fileChooserMessage"
                Layout.fillWidth: true
                visible: text !== ""
                text: dialog.message
            }
        }

        footer: Item {
            implicitHeight: buttons.implicitHeight + 20
            RowLayout {
                id: buttons
                anchors.right: parent.right
                anchors.rightMargin: 20
                spacing: 10

                SecondaryButton {
                    objectName: "fileChooserCancel"
                    text: qsTr("Abbrechen")
                    onClicked: dialog.reject()
                }
                GoldButton {
                    objectName: "fileChooserAccept"
                    text: root.saving ? qsTr("Speichern") : qsTr("Öffnen")
                    onClicked: root.accept()
                }
            }
        }
    }

    QQC2.Dialog {
        id: overwriteQuestion
        objectName: "overwriteQuestion"
        parent: QQC2.Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(440, (parent ? parent.width : 488) - 48)
        modal: true
        padding: 20
        topPadding: 8
        title: qsTr("„%1“ ersetzen?").arg(FilePlaces.fileName(root.pendingFile))

        QQC2.Overlay.modal: Rectangle {
            color: Qt.rgba(0, 0, 0, 0.5)
        }
        background: Rectangle {
            color: Theme.sheet
            radius: 14
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }
        header: QQC2.Label {
            textFormat: Text.PlainText
            objectName: "overwriteTitle"
            padding: 20
            bottomPadding: 0
            text: overwriteQuestion.title
            font: Theme.heading(19)
            color: Theme.gold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        contentItem: QQC2.Label {
            textFormat: Text.PlainText
            text: qsTr("Die Datei gibt es in diesem Ordner schon. Ersetzen überschreibt sie.")
            font: Theme.text(14)
            color: "white"
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        // A plain row, as in every question of the app: the harmless choice keeps the keyboard.
        footer: Item {
            implicitHeight: questionButtons.implicitHeight + 20
            RowLayout {
                id: questionButtons
                anchors.right: parent.right
                anchors.rightMargin: 20
                spacing: 10

                SecondaryButton {
                    id: keepFile
                    objectName: "keepFile"
                    text: qsTr("Abbrechen")
                    onClicked: overwriteQuestion.reject()
                }
                SecondaryButton {
                    objectName: "replaceFile"
                    text: qsTr("Ersetzen")
                    destructive: true
                    onClicked: {
                        overwriteQuestion.close()
                        root.deliver(root.pendingFile)
                    }
                }
            }
        }
        onOpened: keepFile.forceActiveFocus(Qt.TabFocusReason)
        // Back to the app's own dialog, to choose another name; the portal's dialog is gone by then.
        onRejected: if (!dialog.visible) dialog.open()
    }
}

import QtQuick
import Velamora

// "Vorlesen" reads a text aloud; while it reads, "Anhalten" stops it. Not shown where no speech engine is available
// (the settings say why).
SecondaryButton {
    id: root

    // The Markdown to read, and the name that tells this text from the others on screen.
    required property string markdown
    required property string key

    readonly property bool reading: ReadAloud.speakingKey === key
    visible: ReadAloud.available && markdown !== ""
    text: reading ? qsTr("Anhalten") : qsTr("Vorlesen")
    onClicked: ReadAloud.toggle(markdown, key)
}

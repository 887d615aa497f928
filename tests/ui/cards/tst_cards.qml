import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts
import QtTest
import Velamora

// The card views, the gold button and the glass panel.
TestCase {
    id: test
    name: "Cards"
    width: 800
    height: 700
    visible: true
    when: windowShown

    // A card whose flag lives with its owner, as on the reading screen.
    Component {
        id: ownedCardComponent
        Item {
            id: owner
            property bool flag: false
            property int requests: 0
            readonly property alias flip: flip
            width: 200
            height: 500
            FlipCard {
                id: flip
                title: "Vergangenheit"
                card: Cards.card(1)
                faceUp: owner.flag
                onTurnUp: {
                    ++owner.requests
                    owner.flag = true
                }
            }
        }
    }

    Component {
        id: flipComponent
        FlipCard {
            title: "Quintessenz"
            card: Cards.card(21)
            faceUp: false
        }
    }

    Component {
        id: frontComponent
        CardFront {
            width: 150
            height: 225
        }
    }

    Component {
        id: buttonComponent
        GoldButton {
            text: "Deutung erhalten"
        }
    }

    Component {
        id: glassComponent
        ColumnLayout {
            width: 320
            property alias text: label.text
            property alias label: label
            property alias panel: panel
            Glass {
                id: panel
                ColumnLayout {
                    QQC2.Label {
                        id: label
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: "Kurz"
                    }
                }
            }
        }
    }

    SignalSpy {
        id: turnUpSpy
        signalName: "turnUp"
    }

    function part(item, name) {
        const found = findChild(item, name)
        verify(found, name)
        return found
    }

    function test_faceUpFromTheStartShowsTheFrontAndMeaningAtOnce() {
        const flip = createTemporaryObject(flipComponent, test, { faceUp: true })
        turnUpSpy.target = flip
        turnUpSpy.clear()
        // No turn and no fade: the very first frame shows the result.
        compare(flip.angle, 180)
        compare(part(flip, "front").opacity, 1)
        compare(part(flip, "back").opacity, 0)
        compare(part(flip, "meaning").opacity, 1)

        const card = Cards.card(21)
        compare(part(flip, "keywords").text, card.keywords.join(" · "))
        compare(part(flip, "shortMeaning").text, card.shortMeaning)
        compare(part(flip, "card").Accessible.name, "Quintessenz: " + card.name)
        verify(!part(flip, "keywords").Accessible.ignored)

        // A face-up card takes no clicks.
        mouseClick(part(flip, "card"))
        compare(turnUpSpy.count, 0)
        compare(flip.angle, 180)
    }

    function test_turnUp_data() {
        return [
            { tag: "click", how: "mouse" },
            { tag: "space", how: Qt.Key_Space },
            { tag: "return", how: Qt.Key_Return },
            { tag: "enter", how: Qt.Key_Enter },
            { tag: "screen reader", how: "accessible" },
        ]
    }

    // A face-down card asks its owner to turn it up; the owner's flag then turns it, and only once.
    function test_turnUp(data) {
        const owner = createTemporaryObject(ownedCardComponent, test)
        const flip = owner.flip
        const card = part(flip, "card")
        const meaning = part(flip, "meaning")
        compare(card.Accessible.name, "Vergangenheit: verdeckte Karte aufdecken")
        compare(part(flip, "back").opacity, 1)
        compare(part(flip, "front").opacity, 0)
        compare(meaning.opacity, 0)
        verify(part(flip, "keywords").Accessible.ignored)
        verify(part(flip, "shortMeaning").Accessible.ignored)

        if (data.how === "mouse") {
            mouseClick(card)
        } else if (data.how === "accessible") {
            card.Accessible.pressAction()
        } else {
            card.forceActiveFocus()
            keyClick(data.how)
        }
        compare(owner.requests, 1)
        verify(flip.faceUp)
        compare(card.Accessible.name, "Vergangenheit: " + Cards.card(1).name)

        // Mid-turn neither end is reached; the meaning waits for the turn.
        verify(flip.angle < 180)
        compare(meaning.opacity, 0)
        tryCompare(flip, "angle", 180, 3000)
        compare(part(flip, "front").opacity, 1)
        compare(part(flip, "back").opacity, 0)
        tryCompare(meaning, "opacity", 1, 3000)
        verify(!part(flip, "keywords").Accessible.ignored)

        mouseClick(card)
        keyClick(Qt.Key_Space)
        compare(owner.requests, 1)
    }

    function test_facesAroundTheMiddleOfTheTurn_data() {
        return [
            { tag: "face down", angle: 0, back: 1, front: 0 },
            { tag: "just below 90", angle: 89.9, back: 1, front: 0 },
            { tag: "at 90", angle: 90, back: 0, front: 1 },
            { tag: "face up", angle: 180, back: 0, front: 1 },
        ]
    }

    function test_facesAroundTheMiddleOfTheTurn(data) {
        const flip = createTemporaryObject(flipComponent, test)
        flip.angle = data.angle
        compare(part(flip, "back").opacity, data.back)
        compare(part(flip, "front").opacity, data.front)
    }

    function test_goldButton() {
        const button = createTemporaryObject(buttonComponent, test)
        const clicks = createTemporaryObject(spyComponent, test, { target: button, signalName: "clicked" })
        compare(button.Accessible.name, "Deutung erhalten")
        compare(button.opacity, 1)

        // Pressing dims only the capsule.
        const capsule = part(button, "capsule")
        mousePress(button)
        compare(capsule.opacity, 0.75)
        compare(button.opacity, 1)
        mouseRelease(button)
        compare(capsule.opacity, 1)
        compare(clicks.count, 1)

        // Disabled, the whole button fades and neither a click nor a screen reader presses it.
        button.enabled = false
        compare(button.opacity, 0.4)
        mouseClick(button)
        button.Accessible.pressAction()
        compare(clicks.count, 1)
        button.enabled = true
        button.Accessible.pressAction()
        compare(clicks.count, 2)
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function test_cardName_data() {
        return [
            { tag: "short", name: "Der Reiter", shrinks: false, cut: false },
            { tag: "far too long", name: "Die außerordentlich weitläufige Sternenkonstellation", shrinks: true, cut: true },
        ]
    }

    // A long name shrinks down to 70 % of 16 before it is cut, and always stays on one line.
    function test_cardName(data) {
        const card = { number: 7, name: data.name, symbol: "🐍", keywords: [], shortMeaning: "" }
        const front = createTemporaryObject(frontComponent, test, { card: card })
        const name = part(front, "name")
        waitForRendering(front)
        compare(name.lineCount, 1)
        verify(name.contentWidth <= name.width + 0.5)
        compare(name.truncated, data.cut)
        if (data.shrinks) {
            verify(name.fontInfo.pixelSize < 16)
            verify(name.fontInfo.pixelSize >= 16 * 0.7)
        } else {
            compare(name.fontInfo.pixelSize, 16)
        }
    }

    function test_cardNameShrinksBeforeItIsCut() {
        // A name a little too wide for the card at 16: it fits once shrunk, so nothing is cut.
        const front = createTemporaryObject(frontComponent, test,
                                            { card: { number: 1, name: "", symbol: "", keywords: [], shortMeaning: "" } })
        const name = part(front, "name")
        let text = "Sternenwanderer"
        metrics.text = text
        while (metrics.advanceWidth < name.width * 1.1)
            metrics.text = text = text + "e"
        verify(metrics.advanceWidth < name.width / 0.76)
        front.card = { number: 1, name: text, symbol: "", keywords: [], shortMeaning: "" }
        waitForRendering(front)
        verify(name.fontInfo.pixelSize < 16)
        verify(!name.truncated)
        compare(name.lineCount, 1)
    }

    TextMetrics {
        id: metrics
        font: Theme.heading(16)
    }

    // The panel is as high as its content wants, also when the content grows, and a layout inside takes its width.
    function test_glassFollowsItsContent() {
        const holder = createTemporaryObject(glassComponent, test)
        const panel = holder.panel
        compare(panel.width, 320)
        compare(holder.label.width, 320 - 44)
        compare(panel.height, holder.label.implicitHeight + 44)
        const oneLine = panel.height
        holder.text = "Ein langer Satz, der in diesem schmalen Panel über mehrere Zeilen umbrechen muss, damit alles sichtbar bleibt."
        tryVerify(() => panel.height > oneLine + 20)
        compare(panel.height, holder.label.height + 44)
    }
}

import QtQuick
import QtTest
import Velamora
import VelamoraTest

// The daily card at the top of the sidebar: drawn from the fan or picked from one's own deck, once a day, shown with
// its meaning at once, and afterwards in place of the button.
TestCase {
    id: test
    name: "DailyCard"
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

    function makeView() {
        const journal = Fixtures.journal()
        const view = createTemporaryObject(contentComponent, test,
                                           { journal: journal, interpreter: Fixtures.interpreter(journal) })
        verify(view)
        return view
    }

    function test_drawnOnceADay() {
        const view = makeView()
        const panel = findChild(view, "dailyCard")
        const button = findChild(panel, "drawDailyCard")
        verify(button.visible)
        verify(!findChild(panel, "todaysCard").visible)
        button.clicked()
        const draw = findChild(panel, "dailyCardDraw")
        tryVerify(() => draw.opened, 2000)
        const back = findChild(draw.contentItem, "back5")
        verify(back.visible)
        compare(back.Accessible.name, "Verdeckte Karte 6")
        back.clicked()
        tryVerify(() => !draw.visible, 2000)

        // Stored as a reading of one card, and shown with its meaning at once.
        const today = view.journal.todaysCard()
        verify(today)
        verify(today.isDailyCard)
        verify(!today.isOwnCards)
        compare(view.navigation.selection, today.readingID)
        const screen = findChild(view, "readingView")
        verify(screen)
        const meanings = findChild(screen, "meanings")
        verify(meanings.expanded)
        compare(findChild(meanings, "meaning0") !== null, true)
        compare(findChild(findChild(meanings, "meaning0"), "place").text, "Tageskarte")
        verify(!findChild(meanings, "meaning1"), "the card is its own quintessence and shows once")
        verify(!findChild(screen, "card3").visible)
        compare(findChild(screen, "notesField").placeholderText, "Was hat der Tag gebracht?")

        // Its row in the sidebar is titled with the date, as the screen is.
        const list = findChild(view, "sidebar")
        list.forceLayout()
        compare(list.itemAtIndex(0).title, today.displayTitle)
        verify(today.displayTitle.startsWith("Tageskarte vom "))

        // The sidebar shows today's card instead of the button, and a second draw today stores nothing.
        verify(!button.visible)
        const todays = findChild(panel, "todaysCard")
        verify(todays.visible)
        compare(todays.Accessible.name, "Tageskarte: " + Cards.card(today.essence).name)
        compare(view.journal.drawDailyCard(1, false), "")
        compare(view.journal.count, 1)
        view.navigation.startNewReading()
        todays.clicked()
        compare(view.navigation.selection, today.readingID)
    }

    function test_pickedFromOwnDeck() {
        const view = makeView()
        const panel = findChild(view, "dailyCard")
        findChild(panel, "drawDailyCard").clicked()
        const draw = findChild(panel, "dailyCardDraw")
        tryVerify(() => draw.opened, 2000)
        mouseClick(findChild(draw.contentItem, "modeOwn"))
        verify(!findChild(draw.contentItem, "dailyFan").visible)
        findChild(draw.contentItem, "own24").clicked()
        const today = view.journal.todaysCard()
        compare(today.essence, 24)
        verify(today.isOwnCards)
        compare(findChild(panel, "todaysCard").Accessible.name, "Tageskarte: Das Herz")
    }

    // Escape or "Abbrechen" leaves without a card.
    function test_cancelled() {
        const view = makeView()
        const panel = findChild(view, "dailyCard")
        findChild(panel, "drawDailyCard").clicked()
        const draw = findChild(panel, "dailyCardDraw")
        tryVerify(() => draw.opened, 2000)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !draw.visible, 2000)
        verify(view.journal.todaysCard() === undefined)
        verify(findChild(panel, "drawDailyCard").visible)
    }
}

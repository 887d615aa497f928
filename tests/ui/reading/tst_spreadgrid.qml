import QtQuick
import QtTest
import Velamora
import VelamoraTest

// The reading screen of a larger spread: the grid that fits the window, the turn of a new reading, the focus card and
// its relations in light and words, the keyboard, and what screen readers hear.
TestCase {
    id: test
    name: "SpreadGrid"
    width: 1280
    height: 800
    visible: true
    when: windowShown

    Component {
        id: contentComponent
        ContentView {
            width: test.width
            height: test.height
        }
    }

    // Card p lies at position p: every card in its own house, the Woman (29) in the fourth row.
    readonly property var inOrder: Array.from({ length: 36 }, (_, i) => i + 1)

    function makeView() {
        const journal = Fixtures.journal()
        const view = createTemporaryObject(contentComponent, test,
                                           { journal: journal, interpreter: Fixtures.interpreter(journal) })
        verify(view)
        return view
    }

    function show(view, kind, cards, significator, isNew) {
        const reading = ReadingForm.fromSpread(kind, cards, "Wohin führt mein Weg?", null, significator ?? 29, false)
        verify(reading !== undefined)
        if (isNew) {
            view.navigation.finishReading(reading)
        } else {
            view.journal.addReading(reading)
            view.navigation.selection = reading.readingID
        }
        const grid = findChild(findChild(view, "readingView"), "spreadGrid")
        verify(grid)
        waitForRendering(view)
        return grid
    }

    function card(grid, position) {
        return findChild(grid, "spreadCard" + position)
    }

    function test_threeCardsKeepTheirScreen() {
        const view = makeView()
        const reading = Fixtures.deckReading([1, 2, 16], "Drei")
        view.journal.addReading(reading)
        view.navigation.selection = reading.readingID
        const screen = findChild(view, "readingView")
        const grid = findChild(screen, "spreadGrid")
        verify(!grid.visible)
        verify(!findChild(screen, "relationsPanel").visible)
        verify(findChild(screen, "card0").visible)
    }

    function test_layouts_data() {
        return [
            { tag: "line", kind: Spread.Line5, count: 5, focus: 3, quintessence: true },
            { tag: "square", kind: Spread.Square9, count: 9, focus: 5, quintessence: true },
            { tag: "9 × 4", kind: Spread.Tableau9x4, count: 36, focus: 29, quintessence: false },
            { tag: "8 × 4 + 4", kind: Spread.Tableau8x4Plus4, count: 36, focus: 29, quintessence: false },
        ]
    }

    // A stored reading lies face up at once, in a grid that fits the width of the window at its smallest and at
    // 1280 × 800, the focus on the significator or the centre.
    function test_layouts(data) {
        const view = makeView()
        const grid = show(view, data.kind, inOrder.slice(0, data.count))
        const table = findChild(grid, "spreadTable")
        compare(grid.shown, 36)
        compare(grid.layout.focus, data.focus)
        compare(findChild(grid, "deeperRow").visible, data.quintessence)
        for (const width of [1280, 900]) {
            view.width = width
            waitForRendering(view)
            for (let p = 1; p <= data.count; ++p) {
                const c = card(grid, p)
                verify(c.faceUp)
                verify(c.x >= 0 && c.x + c.width <= table.width + 0.5, `card ${p} inside the width at ${width}`)
            }
            if (data.count === 36)
                verify(card(grid, 1).width >= (width === 1280 ? 80 : 55), `readable at ${width}: ${card(grid, 1).width}`)
        }
        view.width = 1280
        if (data.kind === Spread.Tableau8x4Plus4) {
            // The line of four below, centred under the eight columns.
            compare(card(grid, 33).x, card(grid, 3).x)
            verify(card(grid, 33).y > card(grid, 25).y + card(grid, 25).height)
        }
    }

    // A new reading turns its cards in laid order; a card clicked ahead turns the ones before it.
    function test_newReadingTurnsInOrder() {
        const view = makeView()
        const grid = show(view, Spread.Square9, [9, 8, 7, 6, 5, 4, 3, 2, 1], 29, true)
        compare(grid.shown, 0)
        verify(!card(grid, 1).faceUp)
        compare(card(grid, 1).Accessible.name, "Verdeckte Karte 1")
        tryVerify(() => card(grid, 1).faceUp, 2000)
        verify(!card(grid, 9).faceUp)
        verify(!findChild(grid, "essence").faceUp)
        card(grid, 6).clicked()
        verify(card(grid, 5).faceUp && card(grid, 6).faceUp)
        tryVerify(() => grid.allShown, 4000)
        verify(findChild(grid, "essence").faceUp)
    }

    // Selecting a card makes it the focus: its relations light up by kind, with a legend, and read in words; Escape
    // returns to the significator.
    function test_focusAndRelations() {
        const view = makeView()
        const grid = show(view, Spread.Tableau9x4, inOrder)
        const screen = findChild(view, "readingView")
        const panel = findChild(screen, "relationsPanel")
        verify(panel.visible)
        compare(grid.layout.focus, 29)
        compare(findChild(panel, "focusLine").text, "Im Blick: Die Dame, Haus 29 (Die Dame), im eigenen Haus, Personenkarte")

        // The Birds at 12 lie two rows above the Woman, the Fox three columns to the right of them as well.
        compare(card(grid, 12).Accessible.name, "Die Vögel, Haus 12 (Die Vögel), im eigenen Haus, nah an der Personenkarte")
        compare(card(grid, 14).Accessible.name, "Der Fuchs, Haus 14 (Der Fuchs), im eigenen Haus, fern von der Personenkarte")
        compare(card(grid, 20).Accessible.name, "Der Park, Haus 20 (Der Park), im eigenen Haus, berührt die Personenkarte")
        compare(card(grid, 20).Accessible.description, "berührt")

        mouseClick(card(grid, 14))
        compare(grid.layout.focus, 14)
        verify(card(grid, 14).isFocus)
        const texts = grid.layout.relationTexts
        // The Fox lies in the second row, fifth column: the knight's moves reach rows 1, 3 and 4.
        verify(texts.indexOf("Rösselsprung: Das Schiff, Die Schlange, Der Berg, Der Ring, Die Sonne, Der Schlüssel")
               >= 0, texts.join(" | "))
        const shown = []
        for (let i = 0; i < texts.length; ++i)
            shown.push(findChild(panel, "relation" + i).text)
        compare(shown, Array.from(texts))
        // The panel's lines are changed in place: the first line's item stays, with the new focus's words.
        const firstLine = findChild(panel, "relation0")
        mouseClick(card(grid, 13))
        verify(findChild(panel, "relation0") === firstLine)
        compare(firstLine.text, grid.layout.relationTexts[0])
        mouseClick(card(grid, 14))
        // Lights: the focus itself, its neighbours, and a legend naming the kinds in use.
        compare(card(grid, 14).light, SpreadLayout.Focus)
        compare(card(grid, 5).light, SpreadLayout.Touching)
        compare(card(grid, 14 - 9 - 2).light, SpreadLayout.KnightMove)
        compare(card(grid, 14 + 9 + 1).light, SpreadLayout.Touching)
        compare(card(grid, 14 + 18 + 2).light, SpreadLayout.Diagonal)
        // A card outside every relation lies in shade, a lit one does not.
        compare(card(grid, 1).light, SpreadLayout.None)
        verify(card(grid, 1).dimmed)
        verify(!card(grid, 5).dimmed)
        const legend = grid.layout.legend.map(entry => entry.label)
        // The Fox lies on the middle column: its mirrors are its neighbour below, which lights as touching.
        compare(legend, ["berührt", "Rösselsprung", "Diagonalen", "Reihe und Spalte"])
        verify(findChild(grid, "legend").visible)

        // Escape brings back the significator.
        card(grid, 14).forceActiveFocus()
        keyClick(Qt.Key_Escape)
        compare(grid.layout.focus, 29)

        // Tab and Space choose a card as well.
        card(grid, 14).forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Tab)
        verify(card(grid, 15).activeFocus)
        keyClick(Qt.Key_Space)
        compare(grid.layout.focus, 15)
        keyClick(Qt.Key_Escape)
        compare(grid.layout.focus, 29)
    }

    function test_arrowKeys_data() {
        return [
            { tag: "9 × 4 left", kind: Spread.Tableau9x4, from: 29, key: Qt.Key_Left, to: 28 },
            { tag: "9 × 4 right", kind: Spread.Tableau9x4, from: 29, key: Qt.Key_Right, to: 30 },
            { tag: "9 × 4 up", kind: Spread.Tableau9x4, from: 29, key: Qt.Key_Up, to: 20 },
            { tag: "9 × 4 bottom edge", kind: Spread.Tableau9x4, from: 29, key: Qt.Key_Down, to: 29 },
            { tag: "9 × 4 left edge", kind: Spread.Tableau9x4, from: 10, key: Qt.Key_Left, to: 10 },
            { tag: "9 × 4 top edge", kind: Spread.Tableau9x4, from: 5, key: Qt.Key_Up, to: 5 },
            // The line of four below 8 × 4 lies under columns 3 to 6: reached from the nearest card above, and back.
            { tag: "8 × 4 + 4 down to the line", kind: Spread.Tableau8x4Plus4, from: 28, key: Qt.Key_Down, to: 34 },
            { tag: "8 × 4 + 4 from the corner", kind: Spread.Tableau8x4Plus4, from: 25, key: Qt.Key_Down, to: 33 },
            { tag: "8 × 4 + 4 far right", kind: Spread.Tableau8x4Plus4, from: 32, key: Qt.Key_Down, to: 36 },
            { tag: "8 × 4 + 4 up from the line", kind: Spread.Tableau8x4Plus4, from: 33, key: Qt.Key_Up, to: 27 },
            { tag: "8 × 4 + 4 along the line", kind: Spread.Tableau8x4Plus4, from: 33, key: Qt.Key_Right, to: 34 },
            { tag: "8 × 4 + 4 line's end", kind: Spread.Tableau8x4Plus4, from: 33, key: Qt.Key_Left, to: 33 },
            { tag: "square", kind: Spread.Square9, from: 5, key: Qt.Key_Up, to: 2 },
            { tag: "line", kind: Spread.Line5, from: 3, key: Qt.Key_Down, to: 3 },
        ]
    }

    // The arrow keys move the keyboard through the grid as the cards lie and take the focus card along; where nothing
    // lies that way, both stay.
    function test_arrowKeys(data) {
        const view = makeView()
        const count = data.kind === Spread.Line5 ? 5 : data.kind === Spread.Square9 ? 9 : 36
        const grid = show(view, data.kind, inOrder.slice(0, count))
        grid.layout.focus = data.from
        card(grid, data.from).forceActiveFocus(Qt.TabFocusReason)
        keyClick(data.key)
        verify(card(grid, data.to).activeFocus)
        compare(grid.layout.focus, data.to)
        compare(card(grid, data.to).light, SpreadLayout.Focus)
        if (data.to !== data.from)
            compare(card(grid, data.from).light !== SpreadLayout.Focus, true)
        keyClick(Qt.Key_Escape)
        compare(grid.layout.focus, grid.layout.defaultFocus)
    }

    // The house chain follows the cards: from the Fox's house to where card 14 lies, and on.
    function test_houseChainInWords() {
        const view = makeView()
        // Swap the Fox (14) and the Rider (1): house 1 holds the Fox, house 14 the Rider.
        const cards = inOrder.slice()
        cards[0] = 14
        cards[13] = 1
        const grid = show(view, Spread.Tableau9x4, cards)
        grid.layout.focus = 1
        const chain = grid.layout.relationTexts.find(t => t.startsWith("Häuserkette"))
        compare(chain, "Häuserkette: Haus 1 (Der Reiter): Der Fuchs → Haus 14 (Der Fuchs): Der Reiter")
        compare(card(grid, 14).light, SpreadLayout.HouseChain)
    }

    Component {
        id: shareComponent
        ShareCard {}
    }

    // The share picture draws a larger spread as its grid, and the square's quintessence beside it; the export
    // writes it.
    function test_sharePictureDrawsTheGrid_data() {
        return [
            { tag: "tableau", kind: Spread.Tableau9x4, count: 36, quintessence: false },
            { tag: "square", kind: Spread.Square9, count: 9, quintessence: true },
        ]
    }

    function test_sharePictureDrawsTheGrid(data) {
        const reading = ReadingForm.fromSpread(data.kind, inOrder.slice(0, data.count), "Teilen", null, 29, false)
        const card = createTemporaryObject(shareComponent, test, { reading: reading })
        const grid = findChild(card, "shareGrid")
        verify(grid.visible)
        let cards = 0
        for (let i = 0; i < grid.children.length; ++i) {
            const c = grid.children[i]
            if (c.position !== undefined) {
                ++cards
                verify(c.faceUp)
                verify(c.x >= 0 && c.x + c.width <= grid.width + 0.5)
            }
        }
        compare(cards, data.count)

        const view = makeView()
        show(view, data.kind, inOrder.slice(0, data.count))
        const png = Fixtures.fileUrl("tafel-" + data.count + ".png")
        const button = findChild(view, "exportButton")
        verify(button.exportTo(JournalTransfer.Png, png))
        tryVerify(() => Fixtures.imageSize(png).width > 0, 20000)
        // Drawn at twice the density: the grid's rows are in the picture, not cut off below the title.
        verify(Fixtures.imageSize(png).height > 1100, Fixtures.imageSize(png).height)
    }
}

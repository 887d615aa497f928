import QtQuick
import QtQuick.Controls as QQC2
import QtTest
import Velamora
import VelamoraTest

// The statistics in the detail column: opened from the sidebar, counting as the journal changes, told in words to
// screen readers, and narrowing the sidebar to a clicked card.
TestCase {
    id: test
    name: "Statistics"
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

    function test_statistics() {
        const journal = Fixtures.journal()
        const view = createTemporaryObject(contentComponent, test,
                                           { journal: journal, interpreter: Fixtures.interpreter(journal) })
        mouseClick(findChild(view, "statisticsButton"))
        const stats = findChild(view, "statisticsView")
        verify(stats)
        verify(!findChild(view, "newReadingForm"))
        compare(findChild(stats, "readingCount").text, "0 Legungen in diesem Zeitraum")
        compare(findChild(stats, "bar1").Accessible.name, "Der Reiter: 0 mal gezogen, 0 mal Quintessenz")
        verify(!findChild(stats, "recurring0"))
        const picker = findChild(stats, "periodPicker")
        compare([picker.textAt(0), picker.textAt(1), picker.textAt(2)],
                ["Alle Legungen", "Letzte 12 Monate", "Letzte 30 Tage"])

        // Quintessences: 6 for 1, 2, 3; 13 with the root 4 for 1, 5, 7; 16 with the root 7 for 4, 5, 7.
        const a = Fixtures.deckReading([1, 2, 3], "A")
        journal.addReading(a)
        journal.addReading(Fixtures.deckReading([1, 5, 7], "B"))
        journal.addReading(Fixtures.deckReading([4, 5, 7], "C"))
        compare(findChild(stats, "readingCount").text, "3 Legungen in diesem Zeitraum")
        compare(findChild(stats, "bar1").Accessible.name, "Der Reiter: 2 mal gezogen, 0 mal Quintessenz")
        compare(findChild(stats, "bar7").Accessible.name,
                "Die Schlange: 2 mal gezogen, 0 mal Quintessenz, 1 mal tiefere Wurzel")
        compare(findChild(stats, "bar13").Accessible.name, "Das Kind: 0 mal gezogen, 1 mal Quintessenz")
        compare(findChild(stats, "recurring0").Accessible.name.split(".")[0], "Die Schlange: 3 mal")
        compare(findChild(stats, "recurring1").Accessible.name.split(".")[0], "Der Reiter: 2 mal")
        compare(findChild(stats, "recurring2").Accessible.name.split(".")[0], "Das Haus: 2 mal")
        verify(findChild(stats, "bar36").Accessible.name.startsWith("Das Kreuz: 0 mal gezogen"))

        picker.currentIndex = 2
        picker.activated(2)
        compare(findChild(stats, "readingCount").text, "3 Legungen in diesem Zeitraum")

        // A bar narrows the sidebar to its card; the statistics stay on show.
        const bar = findChild(stats, "bar1")
        tryVerify(() => bar.width > 15, 5000, "the bars share the panel's width")
        mouseClick(bar)
        const list = findChild(view, "sidebar")
        list.forceLayout()
        compare(list.count, 2)
        verify(findChild(view, "cardChip").visible)
        verify(findChild(view, "statisticsView"))

        // Thirty months of readings: the list opens at the newest and shows that it scrolls to the older ones.
        for (let months = 3; months <= 30; ++months)
            journal.addReading(Fixtures.readingMonthsAgo([1, 2, 3], "M" + months, months))
        picker.currentIndex = 0
        picker.activated(0)
        const monthList = findChild(stats, "months")
        tryVerify(() => monthList.count > 13)
        tryVerify(() => monthList.contentWidth > monthList.width)
        tryVerify(() => monthList.atXEnd)
        verify(findChild(stats, "monthScroll").visible)

        // Choosing a reading leaves the statistics.
        mouseClick(list.itemAtIndex(0))
        verify(!findChild(view, "statisticsView"))
        verify(findChild(view, "readingView"))
    }
}

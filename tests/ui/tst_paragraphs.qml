import QtQuick
import QtTest
import Velamora

// A streamed answer as lines: appending touches only the end, replacing keeps the lines that stay the same.
TestCase {
    id: test
    name: "ParagraphModel"

    ParagraphModel { id: model }
    Repeater {
        id: rows
        model: model
        delegate: Item {
            required property string line
            property string shown: line
        }
    }

    function lines() {
        const list = []
        for (let i = 0; i < rows.count; ++i)
            list.push(rows.itemAt(i).shown)
        return list
    }

    function test_appendAndReplace() {
        model.setText("")
        compare(model.count, 0)
        model.append("\n\nDie Sterne ")
        model.append("leuchten.\nDer Reiter")
        model.append(" kommt.")
        compare(lines(), ["", "", "Die Sterne leuchten.", "Der Reiter kommt."])
        const kept = rows.itemAt(2)

        // The stored, trimmed answer drops the empty lines in front and keeps the items of the rest.
        model.setText("Die Sterne leuchten.\nDer Reiter kommt.")
        compare(lines(), ["Die Sterne leuchten.", "Der Reiter kommt."])
        compare(rows.itemAt(0), kept)

        model.setText("Die Sterne leuchten.\nDer Mond\nscheint.")
        compare(lines(), ["Die Sterne leuchten.", "Der Mond", "scheint."])
        model.setText("Ganz anders")
        compare(lines(), ["Ganz anders"])
        model.append("")
        compare(lines(), ["Ganz anders"])
    }
}

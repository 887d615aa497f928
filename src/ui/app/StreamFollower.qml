pragma ComponentBehavior: Bound
import QtQuick

// Keeps a growing answer in view. While an answer streams in, the row it asks to be held (the one with "Abbrechen")
// stays where the user last saw it, or comes up from below the fold to the bottom edge, however the page grows above
// or below it; scrolling up leaves it, and scrolling back down to it, or followAgain(), follows it again.
Item {
    id: root

    // The scrolling view of the detail column, and the item that holds its whole content.
    required property Flickable flickable
    required property Item content
    // The row to hold in place; null while nothing streams.
    property Item pinned: null
    // True while the view follows the growing answer: the user has not scrolled away from it.
    property bool following: true
    // Where in the viewport the held row stays.
    property real pinnedAt: 0
    property bool holding: false

    function pinnedTarget() {
        return pinned.mapToItem(content, 0, 0).y - pinnedAt
    }
    function holdPinned() {
        if (!pinned || !following)
            return
        const target = Math.max(0, pinnedTarget())
        if (Math.abs(flickable.contentY - target) < 0.5)
            return
        holding = true
        flickable.contentY = target
        holding = false
    }
    function followAgain() {
        following = true
        pinnedAt = Math.max(0, flickable.height - pinned.height - 24)
        holdPinned()
    }
    onPinnedChanged: {
        following = true
        if (pinned) {
            const y = pinned.mapToItem(flickable, 0, 0).y
            pinnedAt = Math.max(0, Math.min(y, flickable.height - pinned.height - 24))
            holdPinned()
        } else if (flickable.contentY > flickable.contentHeight - flickable.height) {
            flickable.contentY = Math.max(0, flickable.contentHeight - flickable.height)
        }
    }
    Connections {
        target: root.flickable
        function onContentYChanged() {
            if (root.holding || !root.pinned)
                return
            const target = root.pinnedTarget()
            if (root.following && root.flickable.contentY < target - 4)
                root.following = false
            else if (!root.following && root.flickable.contentY >= target - 4)
                root.following = true
        }
        function onContentHeightChanged() {
            root.holdPinned()
        }
    }
    Connections {
        target: root.pinned
        function onYChanged() {
            root.holdPinned()
        }
    }
}

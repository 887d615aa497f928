import QtQuick
import QtQuick.Controls as QQC2

// Placeholder until the form exists.
Item {
    id: root
    property var base: null
    signal finished(var reading)
    implicitHeight: 40
}

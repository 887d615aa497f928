import QtQuick
import QtQuick.Controls as QQC2

// The settings. (Placeholder.)
Item {
    id: root
}

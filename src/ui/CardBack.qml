import QtQuick

// A face-down card. (Placeholder.)
Rectangle {
    radius: 12
    color: Theme.violet
    border.color: Theme.gold
}

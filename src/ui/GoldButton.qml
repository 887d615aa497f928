import QtQuick
import QtQuick.Controls as QQC2

// The gold capsule button. (Placeholder.)
QQC2.Button {
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
}

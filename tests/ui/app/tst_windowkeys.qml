import QtQuick
import QtTest
import Velamora
import VelamoraTest

// The keys of every window: Ctrl+Q asks to quit; Ctrl++, Ctrl+- and Ctrl+0 change the size of all text within the
// sizes offered, and the choice is kept.
TestCase {
    id: test
    name: "WindowKeys"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: keysComponent
        WindowKeys {}
    }

    SignalSpy {
        id: quitSpy
        signalName: "quitRequested"
    }

    function cleanup() {
        AppSettings.resetText()
    }

    function test_quit() {
        const keys = createTemporaryObject(keysComponent, test)
        quitSpy.target = keys
        keyClick(Qt.Key_Q, Qt.ControlModifier)
        compare(quitSpy.count, 1)
    }

    function test_textSize() {
        createTemporaryObject(keysComponent, test)
        AppSettings.resetText()
        compare(Theme.textScale, 1)
        const normal = Theme.text(15).pixelSize
        keyClick(Qt.Key_Plus, Qt.ControlModifier)
        compare(AppSettings.textScale, 1.1)
        compare(Theme.textScale, 1.1)
        verify(Theme.text(15).pixelSize > normal)
        compare(Fixtures.setting("textScale"), 1.1)
        keyClick(Qt.Key_Equal, Qt.ControlModifier)
        keyClick(Qt.Key_Plus, Qt.ControlModifier)
        keyClick(Qt.Key_Plus, Qt.ControlModifier)
        keyClick(Qt.Key_Plus, Qt.ControlModifier)
        // The largest size offered is the largest there is.
        compare(AppSettings.textScale, AppSettings.textScales[AppSettings.textScales.length - 1])
        keyClick(Qt.Key_0, Qt.ControlModifier)
        compare(AppSettings.textScale, 1)
        for (let i = 0; i < 5; ++i)
            keyClick(Qt.Key_Minus, Qt.ControlModifier)
        compare(AppSettings.textScale, AppSettings.textScales[0])
        verify(Theme.text(15).pixelSize < normal)
        // A value stored elsewhere is read as the nearest size offered.
        Fixtures.setSetting("textScale", 7)
        compare(AppSettings.textScale, AppSettings.textScales[AppSettings.textScales.length - 1])
    }
}

import QtQuick
import QtTest
import Pellora

TestCase {
    name: "MainWindow"

    Component {
        id: mainComponent
        Main { visible: false }
    }

    function test_sizesAndDarkBackground() {
        const window = createTemporaryObject(mainComponent, null)
        verify(window)
        compare(window.minimumWidth, 900)
        compare(window.minimumHeight, 600)
        compare(window.width, 1200)
        compare(window.height, 800)
        verify(window.color.hslLightness < 0.2)
    }
}

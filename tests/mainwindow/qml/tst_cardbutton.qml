import QtQuick
import QtTest
import Pellora
import "../../harness/TabWalk.js" as TabWalk

// The cards' compact button by the keys: Tab reaches it showing its ring, and Space and
// Return press it.
Item {
    id: root
    width: 400
    height: 120

    // As in the app's windows: Return presses the focused button.
    PressKeys { window: root.Window.window }

    Component {
        id: rowComponent
        Row {
            property int presses: 0
            spacing: 12
            padding: 12
            CardButton { objectName: "first"; text: "Search commands"; symbol: "magnifyingglass"; onClicked: parent.presses++ }
            CardButton { objectName: "second"; text: "Test push"; onClicked: parent.presses++ }
        }
    }

    TestCase {
        name: "CardButton"
        when: windowShown

        function test_theKeysReachEachButtonWithItsRing() {
            const row = createTemporaryObject(rowComponent, root)
            waitForItemPolished(row)
            const stops = TabWalk.verifyWalk(this, row, null)
            compare(TabWalk.names(stops), ["first", "second"])
        }

        function test_spaceAndReturnPress() {
            const row = createTemporaryObject(rowComponent, root)
            findChild(row, "first").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(row.presses, 2)
        }
    }
}

import QtQuick
import QtTest
import Pellora
import Pellora.Core

Item {
    id: root
    width: 200
    height: 200

    Component {
        id: listComponent
        Item {
            id: list
            property alias nav: nav
            property int selections: 0
            property bool lastAccepted: false
            anchors.fill: parent
            focus: true
            KeyboardNavigation {
                id: nav
                onSelect: list.selections += 1
            }
            Keys.onPressed: (event) => {
                list.lastAccepted = nav.handleKey(event.key)
                event.accepted = list.lastAccepted
            }
        }
    }

    TestCase {
        name: "KeyboardNavigation"
        when: windowShown

        function test_keys_data() {
            return [
                { tag: "empty list, arrows keep 0, Return still selects", count: 0, start: 0, key: Qt.Key_Down, index: 0, selections: 0 },
                { tag: "empty list Return", count: 0, start: 0, key: Qt.Key_Return, index: 0, selections: 1 },
                { tag: "down at the end stays", count: 5, start: 4, key: Qt.Key_Down, index: 4, selections: 0 },
                { tag: "up at the top stays", count: 5, start: 0, key: Qt.Key_Up, index: 0, selections: 0 },
                { tag: "down moves", count: 5, start: 1, key: Qt.Key_Down, index: 2, selections: 0 },
                { tag: "out of range: down does nothing", count: 5, start: 7, key: Qt.Key_Down, index: 7, selections: 0 },
                { tag: "out of range: up moves one", count: 5, start: 7, key: Qt.Key_Up, index: 6, selections: 0 },
                { tag: "Enter on the keypad selects", count: 3, start: 1, key: Qt.Key_Enter, index: 1, selections: 1 }
            ]
        }
        function test_keys(data) {
            const list = createTemporaryObject(listComponent, root)
            list.forceActiveFocus()
            list.nav.itemCount = data.count
            list.nav.selectedIndex = data.start
            keyClick(data.key)
            compare(list.nav.selectedIndex, data.index)
            compare(list.selections, data.selections)
            // Every one of these keys is reported handled, moved or not.
            verify(list.lastAccepted)
            keyClick(Qt.Key_Left)
            verify(!list.lastAccepted)
        }
    }
}

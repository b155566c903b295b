import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Pellora.Core

// The scope takes the window behind a popup out of a reader's tree exactly while the popup
// holds the window: a modal sheet or dialog, never a menu-like popup a click outside closes.
Item {
    id: root
    width: 400
    height: 300

    AccessibleScope {
        id: scope
        anchors.fill: parent
        Button { text: "Behind" }
    }

    Popup { id: sheet; modal: true; width: 100; height: 60 }
    Dialog { id: dialog; modal: true; width: 100; height: 60 }
    Popup { id: floating; width: 100; height: 60 }
    Loader {
        id: loaded
        active: false
        sourceComponent: Popup { modal: true; width: 100; height: 60; Component.onCompleted: open() }
    }

    TestCase {
        name: "AccessibleScope"
        when: windowShown

        function popupNamed(name) {
            return { sheet: sheet, dialog: dialog, floating: floating }[name]
        }

        function test_hiddenWhileAModalPopupIsOpen_data() {
            return [
                { tag: "modal sheet", popup: "sheet", hides: true },
                { tag: "modal dialog", popup: "dialog", hides: true },
                { tag: "popup that is not modal", popup: "floating", hides: false }
            ]
        }

        function test_hiddenWhileAModalPopupIsOpen(data) {
            const popup = popupNamed(data.popup)
            verify(!scope.hidden)
            popup.open()
            tryVerify(() => popup.opened)
            // The window's first popup makes its overlay, which the scope finds a moment later.
            wait(0)
            compare(scope.hidden, data.hides)
            popup.close()
            tryVerify(() => !popup.visible)
            verify(!scope.hidden)
        }

        // Two sheets over each other: the window comes back only when the last one closes.
        function test_hiddenUntilTheLastModalPopupCloses() {
            sheet.open()
            dialog.open()
            tryVerify(() => sheet.opened && dialog.opened && scope.hidden)
            dialog.close()
            tryVerify(() => !dialog.visible)
            verify(scope.hidden)
            sheet.close()
            tryVerify(() => !sheet.visible)
            verify(!scope.hidden)
        }

        // A sheet made after the window (a loader's) hides it just the same.
        function test_aPopupMadeLaterHidesTheWindow() {
            loaded.active = true
            tryVerify(() => loaded.item && loaded.item.opened && scope.hidden)
            loaded.active = false
            tryVerify(() => !scope.hidden)
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Pellora

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: screenComponent
        Item {
            id: screen
            property alias opener: opener
            property alias elsewhere: elsewhere
            property alias sheet: sheet
            property alias menu: menu
            property alias question: question
            anchors.fill: parent
            Column {
                Button { id: opener; text: "Open" }
                Button { id: elsewhere; text: "Elsewhere" }
            }
            Popup {
                id: sheet
                modal: true
                focus: true
                width: 160
                height: 100
                closePolicy: Popup.CloseOnEscape
                PopupFocusReturn { popup: sheet }
                Button {
                    objectName: "sheet.button"
                    text: "Done"
                    onClicked: sheet.close()
                }
            }
            // A question asked over the sheet.
            Popup {
                id: question
                modal: true
                focus: true
                width: 100
                height: 60
                closePolicy: Popup.CloseOnEscape
                PopupFocusReturn { popup: question }
                Button { text: "Keep" }
            }
            WantedLoader {
                id: sheetLoader
                address: Qt.resolvedUrl("SheetPart.qml")
            }
            property alias sheetLoader: sheetLoader
            Menu {
                id: menu
                PopupFocusReturn { popup: menu }
                MenuItem { text: "First" }
                MenuItem { text: "Second" }
            }
        }
    }

    Component {
        id: windowComponent
        Window { width: 400; height: 300 }
    }
    // Null once what it watches is gone.
    Component {
        id: guardComponent
        QtObject { property QtObject watched }
    }

    TestCase {
        name: "PopupFocusReturn"
        when: windowShown

        function openFrom(screen, popup, reason) {
            screen.opener.forceActiveFocus(reason === undefined ? Qt.TabFocusReason : reason)
            popup.open()
            tryVerify(() => popup.opened)
        }

        // However the popup closes, the keys go back to the control that had them.
        function test_closingGivesTheKeysBack_data() {
            return [
                { tag: "sheet by Escape", popup: "sheet", close: "escape" },
                { tag: "sheet by its own button", popup: "sheet", close: "button" },
                { tag: "sheet by its owner", popup: "sheet", close: "code" },
                { tag: "menu by Escape", popup: "menu", close: "escape" },
                { tag: "menu by an item", popup: "menu", close: "return" },
                { tag: "sheet opened after a click, by Escape", popup: "sheet", close: "escape", clicked: true },
                { tag: "menu opened after a click, by Escape", popup: "menu", close: "escape", clicked: true }
            ]
        }
        function test_closingGivesTheKeysBack(data) {
            const screen = createTemporaryObject(screenComponent, root)
            const popup = screen[data.popup]
            openFrom(screen, popup, data.clicked ? Qt.MouseFocusReason : Qt.TabFocusReason)
            verify(!screen.opener.activeFocus)
            if (data.close === "escape") {
                keyClick(Qt.Key_Escape)
            } else if (data.close === "button") {
                findChild(popup.contentItem, "sheet.button").forceActiveFocus()
                keyClick(Qt.Key_Space)
            } else if (data.close === "return") {
                keyClick(Qt.Key_Down)
                keyClick(Qt.Key_Return)
            } else {
                popup.close()
            }
            tryVerify(() => !popup.visible)
            tryVerify(() => screen.opener.activeFocus)
            // Its ring as it was: shown for the keyboard's opener, not for the pointer's.
            compare(screen.opener.visualFocus, !data.clicked)
        }

        // A question over the sheet gives the keys back to the sheet's control, as it had
        // them: Qt hands them back itself there, with the popup's reason and so no ring.
        function test_aQuestionOverTheSheetGivesTheKeysBack_data() {
            return [{ tag: "reached by the keys", reason: Qt.TabFocusReason, ring: true },
                    { tag: "clicked", reason: Qt.MouseFocusReason, ring: false }]
        }
        function test_aQuestionOverTheSheetGivesTheKeysBack(data) {
            const screen = createTemporaryObject(screenComponent, root)
            openFrom(screen, screen.sheet)
            const button = findChild(screen.sheet.contentItem, "sheet.button")
            button.forceActiveFocus(data.reason)
            screen.question.open()
            tryVerify(() => screen.question.opened)
            verify(!button.activeFocus)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !screen.question.visible)
            tryVerify(() => button.activeFocus)
            compare(button.visualFocus, data.ring)
        }

        // An action that put the keys elsewhere keeps them there; an opener gone from the
        // screen is not given them.
        function test_keysLeftWhereTheyWent_data() {
            return [
                { tag: "moved by the popup's action", hideOpener: false },
                { tag: "opener hidden meanwhile", hideOpener: true }
            ]
        }
        function test_keysLeftWhereTheyWent(data) {
            const screen = createTemporaryObject(screenComponent, root)
            openFrom(screen, screen.sheet)
            if (data.hideOpener) {
                screen.opener.visible = false
                screen.sheet.close()
                tryVerify(() => !screen.sheet.visible)
                verify(!screen.opener.activeFocus)
            } else {
                screen.sheet.close()
                screen.elsewhere.forceActiveFocus()
                tryVerify(() => !screen.sheet.visible)
                verify(screen.elsewhere.activeFocus)
            }
        }
    
        // A sheet whose loader lets it go while open gives the keys back as well: the loader
        // closes it first.
        function test_sheetTakenAwayWhileOpenGivesTheKeysBack() {
            const screen = createTemporaryObject(screenComponent, root)
            screen.opener.forceActiveFocus(Qt.TabFocusReason)
            screen.sheetLoader.wanted = true
            tryVerify(() => screen.sheetLoader.item && screen.sheetLoader.item.sheet.opened)
            verify(!screen.opener.activeFocus)
            screen.sheetLoader.wanted = false
            compare(screen.sheetLoader.item, null)
            verify(screen.opener.activeFocus)
            verify(screen.opener.visualFocus)
        }

        // A window taken apart with a popup open moves no keys: its controls are going, and a
        // give-back run while Qt takes the window's objects apart crashed the engine.
        function test_aWindowClosedWithAPopupOpenMovesNoKeys_data() {
            return [{ tag: "sheet", popup: "sheet" }, { tag: "menu", popup: "menu" }]
        }
        function test_aWindowClosedWithAPopupOpenMovesNoKeys(data) {
            const window = windowComponent.createObject(root)
            window.show()
            window.requestActivate()
            tryVerify(() => window.active)
            const screen = screenComponent.createObject(window.contentItem)
            const opener = screen.opener
            openFrom(screen, screen[data.popup])
            verify(!opener.activeFocus)
            let given = 0
            const count = () => { if (opener.activeFocus) ++given }
            opener.activeFocusChanged.connect(count)
            const gone = createTemporaryObject(guardComponent, root, { watched: window })
            window.destroy()
            tryVerify(() => gone.watched === null)
            compare(given, 0)
        }
    }
}

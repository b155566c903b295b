import QtQuick
import QtTest
import Pellora
import Pellora.Core

TestCase {
    name: "MainWindow"

    Component {
        id: mainComponent
        Main { visible: false }
    }

    // The menu bar's item of that name, once its menu has been opened (and closed).
    function menuItem(window, name) {
        for (const menuName of ["fileMenu", "helpMenu"]) {
            const menu = findChild(window.menuBar, menuName)
            menu.open()
            menu.close()
        }
        return findChild(window.menuBar, name)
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

    // The test desktop's 1280 × 720 screen (a 2560 × 1440 one at 2×).
    function smallScreen() {
        const screens = Qt.application.screens
        for (let i = 0; i < screens.length; ++i) {
            if (screens[i].width === 1280 && screens[i].height === 720)
                return screens[i]
        }
        return null
    }

    // On a 1280 × 720 screen the settings window, laid out for 720 × 760, asks for no more
    // than the screen shows and opens within it; its cards scroll, down to the last one.
    function test_settingsFitASmallScreen() {
        const small = smallScreen()
        if (!small)
            skip("the test desktop has no 1280 × 720 screen")
        const main = createTemporaryObject(mainComponent, null)
        main.openSettings()
        const window = main.settingsWindow
        compare(window.minimumHeight, 760)
        window.x = small.virtualX + 20
        window.y = small.virtualY
        // (Its `screen` is the settings screen: the window's minimum shows where it is.)
        tryVerify(() => window.minimumHeight <= 720, 1000, "minimum height " + window.minimumHeight)
        verify(window.minimumHeight >= 680, "minimum height " + window.minimumHeight)
        compare(window.minimumWidth, 720)
        tryVerify(() => window.height <= 720, 1000, "height " + window.height)

        const scroller = findChild(window.contentItem, "settings.scroller")
        verify(scroller)
        tryCompare(scroller, "height", window.height)
        verify(scroller.contentHeight > scroller.height)
        scroller.contentY = scroller.contentHeight - scroller.height
        const about = findChild(scroller, "settings.about")
        const bottom = about.mapToItem(scroller, 0, about.height).y
        verify(bottom <= scroller.height, "the last card ends at " + bottom + " of " + scroller.height)
        window.close()
    }

    function test_carriesTheMainWindowIdentifier() {
        const window = createTemporaryObject(mainComponent, null)
        compare(window.objectName, "pellora.main-window")
        compare(window.objectName, MainWindowCoordinator.identifier)
    }

    function test_menusSayCtrl_data() {
        return [
            { tag: "Show Pellora", item: "showPellora", text: "Show Pellora", shortcut: "Ctrl+0" },
            { tag: "Settings", item: "settings", text: "Settings…", shortcut: "Ctrl+," },
            { tag: "Quit", item: "quit", text: "Quit Pellora", shortcut: "Ctrl+Q" },
            { tag: "Keyboard Shortcuts", item: "keyboardShortcuts", text: "Keyboard Shortcuts", shortcut: "" },
            { tag: "Replay Pellora Tour", item: "replayTour", text: "Replay Pellora Tour", shortcut: "" },
            { tag: "Check for Updates", item: "checkForUpdates", text: "Check for Updates...", shortcut: "" }
        ]
    }
    function test_menusSayCtrl(data) {
        const window = createTemporaryObject(mainComponent, null)
        const item = menuItem(window, data.item)
        verify(item, data.item)
        compare(item.text, data.text)
        compare(item.shortcutText, data.shortcut)
    }

    // A menu's items are made when it first opens, in their order, and kept.
    function test_menuItemsAreMadeOnFirstOpening_data() {
        return [
            { tag: "File", menu: "fileMenu", items: ["showPellora", "settings", "", "quit"] },
            { tag: "Help", menu: "helpMenu", items: ["keyboardShortcuts", "replayTour", "", "checkForUpdates"] }
        ]
    }
    function test_menuItemsAreMadeOnFirstOpening(data) {
        const window = createTemporaryObject(mainComponent, null)
        const menu = findChild(window.menuBar, data.menu)
        compare(menu.count, 0)
        compare(findChild(window.menuBar, data.items[0]), null)
        for (let round = 0; round < 2; ++round) {
            menu.open()
            compare(menu.count, data.items.length)
            for (let i = 0; i < data.items.length; ++i)
                compare(menu.itemAt(i).objectName, data.items[i])
            menu.close()
        }
    }

    function test_updatesCommandFollowsTheUpdateService() {
        const window = createTemporaryObject(mainComponent, null)
        const item = menuItem(window, "checkForUpdates")
        verify(!item.enabled)
        const service = createTemporaryQmlObject(
            "import QtQuick; QtObject { property bool canCheckForUpdates: false; property int checks: 0; function checkForUpdates() { checks += 1 } }",
            window)
        window.updateService = service
        verify(!item.enabled)
        service.canCheckForUpdates = true
        verify(item.enabled)
        item.triggered()
        compare(service.checks, 1)
    }

    function test_singleWindows_data() {
        return [
            { tag: "shortcuts", window: "shortcutHelpWindow", open: "openShortcutHelp", menu: "keyboardShortcuts", title: "Keyboard Shortcuts", width: 440, height: 560, minWidth: 0, minHeight: 0 },
            { tag: "tour", window: "featureTourWindow", open: "openFeatureTour", menu: "replayTour", title: "Pellora Tour", width: 820, height: 760, minWidth: 760, minHeight: 680 },
            { tag: "settings", window: "settingsWindow", open: "openSettings", menu: "settings", title: "Settings", width: 720, height: 760, minWidth: 720, minHeight: 760 }
        ]
    }
    // Made on first opening, not with the main window; opening it again brings the same
    // window forward, also after it was closed.
    function test_singleWindows(data) {
        const main = createTemporaryObject(mainComponent, null)
        compare(main[data.window], null)
        main[data.open]()
        const window = main[data.window]
        verify(window)
        compare(window.title, data.title)
        compare(window.width, data.width)
        compare(window.height, data.height)
        compare(window.minimumWidth, data.minWidth)
        compare(window.minimumHeight, data.minHeight)
        verify(window.color.hslLightness < 0.2)
        verify(window.visible)

        main[data.open]()
        compare(main[data.window], window)
        verify(window.visible)
        window.close()
        verify(!window.visible)
        main[data.open]()
        compare(main[data.window], window)
        verify(window.visible)
        window.close()
    }

    // The Help and application menus reach the windows that are not made yet.
    function test_singleWindowsFromTheMenus(data) {
        const main = createTemporaryObject(mainComponent, null)
        menuItem(main, data.menu).triggered()
        verify(main[data.window])
        compare(main[data.window].title, data.title)
        verify(main[data.window].visible)
        main[data.window].close()
    }
    function test_singleWindowsFromTheMenus_data() {
        return test_singleWindows_data()
    }

    function test_tourIsAReplayFromHelp() {
        const main = createTemporaryObject(mainComponent, null)
        main.openFeatureTour()
        verify(main.featureTourWindow.isReplay)
        compare(main.featureTourWindow.entrySource, "help")
        main.featureTourWindow.close()
    }

    // "Show Pellora" and Ctrl+0 bring the closed main window back through the real
    // coordinator; Ctrl+, opens settings.
    function test_showPellora_andTheCtrlShortcuts() {
        const window = createTemporaryObject(mainComponent, null)
        verify(window)
        window.show()
        tryCompare(window, "visible", true)
        window.close()
        tryCompare(window, "visible", false)
        menuItem(window, "showPellora").triggered()
        tryCompare(window, "visible", true)

        window.requestActivate()
        tryCompare(window, "active", true)
        window.visible = false
        keyClick(Qt.Key_0, Qt.ControlModifier)
        tryCompare(window, "visible", true)

        window.requestActivate()
        tryCompare(window, "active", true)
        keyClick(Qt.Key_Comma, Qt.ControlModifier)
        tryCompare(window.settingsWindow, "visible", true)
        window.settingsWindow.close()
    }

    // A sheet holding the main window holds back the menus' keys as it holds the pointer:
    // neither a menu nor a window of their own opens over it. Closed, each key acts again.
    function test_aSheetHoldsBackTheMenusKeys_data() {
        return [
            { tag: "Settings, Ctrl+,", key: Qt.Key_Comma, modifiers: Qt.ControlModifier, opens: "settings" },
            { tag: "File menu, Alt+F", key: Qt.Key_F, modifiers: Qt.AltModifier, opens: "fileMenu" },
            { tag: "Help menu, Alt+H", key: Qt.Key_H, modifiers: Qt.AltModifier, opens: "helpMenu" }
        ]
    }
    function test_aSheetHoldsBackTheMenusKeys(data) {
        const window = createTemporaryObject(mainComponent, null)
        window.show()
        window.requestActivate()
        tryCompare(window, "active", true)
        const opened = () => data.opens === "settings" ? !!window.settingsWindow && window.settingsWindow.visible
                                                       : findChild(window.menuBar, data.opens).visible
        const sheet = createTemporaryQmlObject(
            "import QtQuick.Controls.Basic; Popup { modal: true; width: 200; height: 100 }", window.contentItem)
        sheet.open()
        tryVerify(() => sheet.opened)
        keyClick(data.key, data.modifiers)
        wait(0)
        verify(!opened(), data.opens + " opened over the sheet")
        verify(sheet.opened)

        sheet.close()
        tryVerify(() => !sheet.visible)
        window.requestActivate()
        tryCompare(window, "active", true)
        keyClick(data.key, data.modifiers)
        tryVerify(opened, 1000, data.opens + " opens without the sheet")
        if (data.opens === "settings")
            window.settingsWindow.close()
        else
            findChild(window.menuBar, data.opens).close()
    }
}

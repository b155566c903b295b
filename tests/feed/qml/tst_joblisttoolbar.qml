import QtQuick
import QtQuick.Controls
import QtTest
import Pellora
import Pellora.Core

Item {
    id: root
    width: 600
    height: 300

    Component {
        id: toolbarComponent
        JobListToolbar { width: 600 }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "JobListToolbar"
        when: windowShown

        function makeToolbar(props) {
            const toolbar = createTemporaryObject(toolbarComponent, root, props || {})
            verify(toolbar)
            const searches = createTemporaryObject(spyComponent, root, { target: toolbar, signalName: "search" })
            const toggles = createTemporaryObject(spyComponent, root, { target: toolbar, signalName: "functionToggle" })
            return { toolbar: toolbar, searches: searches, toggles: toggles }
        }

        function test_changesAfterTheFirstDisplayAskForASearch_data() {
            return [
                { tag: "status", key: "statusFilter", value: "new" },
                { tag: "job type", key: "modalityFilter", value: "internship" },
                { tag: "regions", key: "locationFilters", value: ["us", "canada"] },
                { tag: "levels", key: "internshipLevels", value: ["mba"] }
            ]
        }
        function test_changesAfterTheFirstDisplayAskForASearch(data) {
            const made = makeToolbar({ statusFilter: "applied", locationFilters: ["us"] })
            compare(made.searches.count, 0)
            made.toolbar[data.key] = data.value
            compare(made.searches.count, 1)
            made.toolbar[data.key] = data.value
            compare(made.searches.count, 1)
            compare(made.toggles.count, 0)
        }

        function test_functionsArePassedCommaJoined() {
            const made = makeToolbar()
            made.toolbar.wantedJobFunctions = ["product", "data"]
            compare(made.toggles.count, 1)
            compare(made.toggles.signalArguments[0][0], "product,data")
            made.toolbar.wantedJobFunctions = []
            compare(made.toggles.signalArguments[1][0], "")
            compare(made.searches.count, 0)
        }

        // Each of the toolbar's menus, opened from the keyboard, closes by Escape and hands
        // the keys back to the control that opened it.
        function test_escapeClosesEachMenuAndGivesTheKeysBack_data() {
            return [
                { tag: "status", opener: "feed.toolbar.status", props: { showsStatusMenu: true } },
                { tag: "levels", opener: "feed.toolbar.level", props: { modalityFilter: "internship" } },
                { tag: "regions", opener: "regionFilter.trigger", props: {} },
                { tag: "functions", opener: "jobFunctionFilter.trigger", props: {} }
            ]
        }
        function test_escapeClosesEachMenuAndGivesTheKeysBack(data) {
            const toolbar = makeToolbar(data.props).toolbar
            waitForRendering(toolbar)
            const opener = findChild(toolbar, data.opener)
            verify(opener && opener.visible, data.opener)
            // What the window's popup layer shows: the open menu, if any.
            const layer = root.Overlay.overlay
            const anyOpen = () => {
                for (let i = 0; i < layer.children.length; ++i) {
                    if (layer.children[i].visible)
                        return true
                }
                return false
            }
            opener.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryVerify(anyOpen, 1000, "a menu opens")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !anyOpen(), 1000, "Escape closes it")
            tryVerify(() => opener.activeFocus, 1000, "the keys are back at " + data.opener)
        }

        function test_titles() {
            const made = makeToolbar()
            compare(made.toolbar.statusTitle, "Status")
            made.toolbar.statusFilter = "applying"
            compare(made.toolbar.statusTitle, "Check Later")
            compare(made.toolbar.levelTitle, "Level")
            made.toolbar.internshipLevels = ["mba", "graduate"]
            compare(made.toolbar.levelTitle, "Graduate, MBA")
            made.toolbar.internshipLevels = ["undergraduate", "graduate", "mba", "not_specified"]
            compare(made.toolbar.levelTitle, "All Levels")
            verify(!findChild(made.toolbar, "feed.toolbar.level").visible)
            made.toolbar.modalityFilter = "internship"
            verify(findChild(made.toolbar, "feed.toolbar.level").visible)
        }

        // The level menu's items are check items, ticked while chosen: by the keys (Down to
        // the item, Space) a level is chosen and chosen no more, and each says so to a reader;
        // the ticks follow the choice when it changes from elsewhere.
        function test_levelsAreCheckItemsThatFollowTheChoice_data() {
            return [
                { tag: "Space", key: Qt.Key_Space },
                { tag: "Return", key: Qt.Key_Return }
            ]
        }
        function test_levelsAreCheckItemsThatFollowTheChoice(data) {
            const toolbar = makeToolbar({ modalityFilter: "internship" }).toolbar
            waitForRendering(toolbar)
            const opener = findChild(toolbar, "feed.toolbar.level")
            const menu = findChild(toolbar, "feed.toolbar.level-menu")
            const level = name => {
                for (let i = 0; i < menu.count; ++i) {
                    if (menu.itemAt(i).objectName === "feed.toolbar.level." + name)
                        return menu.itemAt(i)
                }
                return null
            }
            const chooseFirst = () => {
                opener.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Space)
                tryVerify(() => menu.opened, 1000, "the level menu opens")
                keyClick(Qt.Key_Down)
                verify(level("undergraduate").highlighted)
                keyClick(data.key)
                tryVerify(() => !menu.visible)
            }
            chooseFirst()
            compare(toolbar.internshipLevels, ["undergraduate"])
            const item = level("undergraduate")
            verify(item.checkable)
            verify(item.checked)
            verify(item.Accessible.checked)
            compare(item.text, "Undergraduate")
            verify(!level("mba").checked)

            chooseFirst()
            compare(toolbar.internshipLevels, [])
            verify(!item.checked)
            toolbar.internshipLevels = ["undergraduate", "mba"]
            verify(item.checked)
            verify(level("mba").checked)
            toolbar.internshipLevels = []
            verify(!item.checked, "the tick follows the choice after a click")
        }

        function test_clearButtonEmptiesAndSearchesOnce() {
            const made = makeToolbar({ searchText: " " })
            const clear = findChild(made.toolbar, "feed.toolbar.clear")
            verify(clear.visible)
            mouseClick(clear)
            compare(made.toolbar.searchText, "")
            compare(made.searches.count, 1)
            verify(!clear.visible)
        }
    }
}

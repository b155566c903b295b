import QtQuick
import QtTest
import Pellora
import Pellora.Core

// The row menus of the job lists by the keyboard, over the real lists on the loopback
// backend: the Menu key and Shift+F10 open the menu of the list's current row at that row
// (wherever the pointer is), its first item taking the keys; Escape gives them back to the
// list, at the same row.
Item {
    id: root
    width: 900
    height: 640

    Component {
        id: jobListComponent
        JobListView { anchors.fill: parent }
    }
    Component {
        id: searchFocusComponent
        SearchFocusWorkspaceColumn { anchors.fill: parent }
    }

    TestCase {
        name: "RowMenuKeys"
        when: windowShown

        function jobIds(count) {
            const ids = []
            for (let id = 10; id < 10 + count; ++id)
                ids.push(id)
            return ids
        }
        function makeJobList(count) {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            testWorld.serveJobBoard({ "new": jobIds(count) }, [])
            const sidebar = testWorld.makeSidebarViewModel()
            sidebar.setSection("newJobs", true, true)
            const controller = testWorld.makeJobListController(sidebar)
            controller.section = "newJobs"
            const view = createTemporaryObject(jobListComponent, root, { controller: controller, appState: null })
            verify(view)
            tryVerify(() => controller.feed.hasLoadedSuccessfully && !controller.feed.isLoading, 5000)
            verify(testWorld.settle())
            return { view: view, list: findChild(view, "feed.job-list-rows"), firstItem: "feed.menu.applied" }
        }
        function makeSearchFocusList(count) {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            testWorld.reply("GET", "/api/roleseek/search-focuses", 200, { success: true, focuses: [
                { id: 1, name: "Focus 1", query: "Platform work", enabled: true, status: "ready" }] })
            testWorld.reply("GET", "/api/roleseek/jobs", 200, { success: true, hasMore: false, jobs: jobIds(count).map(
                id => ({ id: id, title: "Role " + id, companyName: "Acme", companyId: 1, jobUrl: "https://jobs.example/" + id })) })
            const shell = testWorld.makeMainViewModel()
            const column = createTemporaryObject(searchFocusComponent, root,
                                                 { workspace: shell.searchFocusWorkspace, sidebar: shell.sidebar })
            verify(column)
            verify(testWorld.settle())
            // Its rows offer no triage: the menu begins at opening the listing.
            return { view: column, list: findChild(column, "searchFocus.jobList"), firstItem: "feed.menu.open" }
        }

        function activeFocusItem() { return root.Window.window.activeFocusItem }
        function isInside(item, ancestor) {
            for (let at = item; at; at = at.parent) {
                if (at === ancestor)
                    return true
            }
            return false
        }

        function test_theMenuKeysOpenTheCurrentRowsMenuAtTheRow_data() {
            const rows = []
            for (const list of ["job list", "search focus"]) {
                for (const key of [{ name: "Menu", key: Qt.Key_Menu, modifiers: Qt.NoModifier },
                                   { name: "Shift+F10", key: Qt.Key_F10, modifiers: Qt.ShiftModifier }])
                    rows.push({ tag: list + ", " + key.name, list: list, key: key.key, modifiers: key.modifiers })
            }
            // A click on a job row leaves the keys on the job list's view, where the arrows act.
            rows.push({ tag: "job list after a click, Menu", list: "job list", key: Qt.Key_Menu, modifiers: Qt.NoModifier,
                        clicked: true })
            // A row at the window's foot has its menu above it.
            for (const list of ["job list", "search focus"])
                rows.push({ tag: list + " at the foot, Menu", list: list, key: Qt.Key_Menu, modifiers: Qt.NoModifier, rows: 20,
                            currentId: 19 })
            return rows
        }
        function test_theMenuKeysOpenTheCurrentRowsMenuAtTheRow(data) {
            const count = data.rows || 3
            const made = data.list === "job list" ? makeJobList(count) : makeSearchFocusList(count)
            const list = made.list
            let row = null
            tryVerify(() => (row = findChild(list, "feed.job-row.10")) !== null && row.visible)
            if (data.clicked)
                mouseClick(row)
            else
                list.forceActiveFocus(Qt.TabFocusReason)
            // The arrows make the current row (by default the second: the job list begins at
            // the first, the search focus list at none).
            const currentId = data.currentId || 11
            let current = null
            for (let press = 0; press < count + 1; ++press) {
                current = findChild(list, "feed.job-row." + currentId)
                if (current && current.isSelected)
                    break
                keyClick(Qt.Key_Down)
            }
            verify(current && current.isSelected, "row " + currentId + " is the current one")
            waitForItemPolished(list)
            // The pointer rests away from the rows, at the window's far corner.
            mouseMove(root, root.width - 2, root.height - 2)

            keyClick(data.key, data.modifiers)
            let menu = null
            tryVerify(() => (menu = findChild(current, "feed.row-menu")) !== null && menu.opened, 1000,
                      "the current row's menu opens")
            compare(findChild(findChild(list, "feed.job-row.10"), "feed.row-menu"), null, "no other row's menu is made")
            // At the row, below it or above it: touching it, its middle left in sight, the
            // menu's leading edge on it.
            waitForItemPolished(menu.contentItem)
            const box = menu.contentItem.parent.mapToItem(current, 0, 0, menu.width, menu.height)
            const middle = current.height / 2
            const where = box.x + ", " + box.y + " to " + (box.y + box.height)
            verify(box.x >= 0 && box.x < current.width, "the menu starts on the row, at " + where)
            verify(box.y <= current.height && box.y + box.height >= 0, "the menu touches the row, at " + where)
            verify(box.y > middle || box.y + box.height < middle, "the row stays in sight, the menu at " + where)
            if (data.rows)
                verify(box.y < 0, "no room below: the menu is above the row, at " + where)
            // The keys are on its first item, which shows it.
            const first = findChild(menu, made.firstItem)
            tryVerify(() => first.activeFocus, 1000, "the first item has the keys")
            verify(first.highlighted)
            verify(isInside(activeFocusItem(), menu.contentItem.parent))
            keyClick(Qt.Key_Down)
            verify(isInside(activeFocusItem(), menu.contentItem.parent), "the arrows walk the menu")

            keyClick(Qt.Key_Escape)
            tryVerify(() => !menu.visible)
            const back = activeFocusItem()
            verify(isInside(back, list) || back === made.view, "the keys are back on the list, not on " + back)
            verify(current.isSelected)
            if (!data.clicked)
                verify(current.showsFocus, "the row rings again")
            // And open it again from there.
            keyClick(data.key, data.modifiers)
            tryVerify(() => menu.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !menu.visible)
        }

        // The keys belong to the rows: typed in the list's search field they open no menu.
        function test_theMenuKeysInTheSearchFieldOpenNoRowMenu() {
            const made = makeJobList(3)
            let row = null
            tryVerify(() => (row = findChild(made.list, "feed.job-row.10")) !== null && row.visible)
            const field = findChild(made.view, "searchInput")
            field.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_F10, Qt.ShiftModifier)
            wait(0)
            compare(findChild(row, "feed.row-menu"), null)
            verify(field.activeFocus)
        }

        // Said to a screen reader with the row.
        function test_theRowSaysHowToOpenItsMenu() {
            const made = makeJobList(3)
            let row = null
            tryVerify(() => (row = findChild(made.list, "feed.job-row.10")) !== null && row.visible)
            verify(row.Accessible.description.indexOf("Shift+F10") >= 0, row.Accessible.description)
        }
    }
}

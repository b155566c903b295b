import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/TabWalk.js" as TabWalk

TestCase {
    id: testCase
    name: "FilterMenus"
    when: windowShown
    visible: true
    width: 600
    height: 600
    // As in the app's windows: Return, Enter and Space press the focused button.
    PressKeys { window: testCase.Window.window }

    readonly property var allRegions: ["us", "canada", "latam", "europe", "middle_east", "africa", "asia", "oceania"]

    Component { id: regionMenu; RegionFilterMenu {} }
    Component { id: functionMenu; FunctionFilterMenu {} }
    Component { id: companyMenu; CompanyFunctionFilterMenu {} }

    function openMenu(component, properties) {
        const menu = createTemporaryObject(component, testCase, properties)
        verify(menu)
        mouseClick(trigger(menu))
        const popover = findChild(menu, "popover")
        tryVerify(() => popover.opened)
        return menu
    }
    function trigger(menu) { return findChild(menu, menu.accessibilityNamespace + ".trigger") }
    function row(menu, name) {
        const item = findChild(findChild(menu, "popover").contentItem, name)
        verify(item, name)
        return item
    }
    function sorted(list) { return list.slice().sort() }

    // Region menu

    function test_regionEmptySelectionReadsAllAndNarrowsOnClick() {
        const menu = openMenu(regionMenu, { selection: [] })
        compare(trigger(menu).objectName, "regionFilter.trigger")
        compare(trigger(menu).summary, "All Regions")
        verify(!trigger(menu).narrowing)
        verify(row(menu, "regionFilter.all").checked)
        for (const region of allRegions)
            verify(row(menu, "regionFilter.region." + region).checked, region)
        mouseClick(row(menu, "regionFilter.region.canada"))
        compare(menu.selection, ["canada"])
        verify(trigger(menu).narrowing)
        compare(trigger(menu).summary, "Canada")
        verify(!row(menu, "regionFilter.region.us").checked)
    }

    function test_regionToggle_data() {
        return [
            { tag: "all eight, click narrows", selection: allRegions, click: "asia", expected: ["asia"] },
            { tag: "last region stays", selection: ["us"], click: "us", expected: ["us"] },
            { tag: "remove one of two", selection: ["us", "canada"], click: "us", expected: ["canada"] },
            { tag: "add", selection: ["us"], click: "europe", expected: ["europe", "us"] },
        ]
    }
    function test_regionToggle(data) {
        const menu = openMenu(regionMenu, { selection: data.selection })
        mouseClick(row(menu, "regionFilter.region." + data.click))
        compare(sorted(menu.selection), data.expected)
        // Each row draws the choice, the one clicked too (also where the click changed nothing).
        for (const region of allRegions)
            compare(row(menu, "regionFilter.region." + region).checked, data.expected.indexOf(region) >= 0, region)
    }

    function test_regionEighthMakesAllAndAllRowKeepsPopoverOpen() {
        const menu = openMenu(regionMenu, { selection: allRegions.filter(r => r !== "oceania") })
        compare(trigger(menu).summary, "Africa, Asia +5 more")
        mouseClick(row(menu, "regionFilter.region.oceania"))
        compare(sorted(menu.selection), sorted(allRegions))
        verify(!trigger(menu).narrowing)
        verify(row(menu, "regionFilter.all").checked)

        menu.selection = ["europe"]
        mouseClick(row(menu, "regionFilter.all"))
        compare(sorted(menu.selection), sorted(allRegions))
        verify(findChild(menu, "popover").opened)
        mouseClick(trigger(menu))
        tryVerify(() => !menu.isOpen)
    }

    // Function menus

    function test_functionEmptySelectionIsAll() {
        const menu = openMenu(functionMenu, { selectedFunctions: [] })
        compare(trigger(menu).summary, "All Functions")
        verify(!trigger(menu).narrowing)
        compare(row(menu, "jobFunctionFilter.all").Accessible.description, "Selected")
        for (const family of FilterVocabulary.jobFunctions)
            verify(row(menu, "jobFunctionFilter.role." + family.value).checked, family.value)
    }

    function test_functionToggleKeepsOrder() {
        const menu = openMenu(functionMenu, { selectedFunctions: ["design", "product"] })
        mouseClick(row(menu, "jobFunctionFilter.role.data"))
        compare(menu.selectedFunctions, ["design", "product", "data"])
        compare(trigger(menu).summary, "Design, Product +1")
        verify(trigger(menu).narrowing)
        mouseClick(row(menu, "jobFunctionFilter.role.design"))
        compare(menu.selectedFunctions, ["product", "data"])
        mouseClick(row(menu, "jobFunctionFilter.role.product"))
        mouseClick(row(menu, "jobFunctionFilter.role.data"))
        compare(menu.selectedFunctions, [])
        compare(trigger(menu).summary, "All Functions")
    }

    function test_functionFullListActsAsAll() {
        const full = FilterVocabulary.jobFunctions.map(f => f.value).reverse().concat(["data"])
        const menu = openMenu(functionMenu, { selectedFunctions: full, allSelectionTitle: "Every role" })
        compare(trigger(menu).summary, "Every role")
        mouseClick(row(menu, "jobFunctionFilter.role.design"))
        compare(menu.selectedFunctions, ["design"])
    }

    function test_functionUnknownEntryIsKeptButNeverShown() {
        const menu = openMenu(functionMenu, { selectedFunctions: ["Engineering"] })
        verify(trigger(menu).narrowing)
        compare(trigger(menu).summary, "")
        verify(!row(menu, "jobFunctionFilter.role.engineering").checked)
        compare(row(menu, "jobFunctionFilter.role.engineering").Accessible.description, "Not selected")
        mouseClick(row(menu, "jobFunctionFilter.role.sales"))
        compare(menu.selectedFunctions, ["Engineering", "sales"])
        mouseClick(row(menu, "jobFunctionFilter.all"))
        compare(menu.selectedFunctions, [])
    }

    function test_companyMenuSortsNamesAndDropsForeignFamilies() {
        const menu = openMenu(companyMenu, {
            availableFunctions: ["product", "design", "data", "sales"],
            selectedFunctions: ["product", "design", "data"] })
        compare(trigger(menu).objectName, "jobFunctionFilter.company.trigger")
        compare(trigger(menu).summary, "Data, Design +1")

        menu.selectedFunctions = ["legal"]
        compare(trigger(menu).summary, "Legal")
        verify(trigger(menu).narrowing)
        mouseClick(row(menu, "jobFunctionFilter.company.role.data"))
        compare(menu.selectedFunctions, ["data"])
        mouseClick(row(menu, "jobFunctionFilter.company.all"))
        compare(menu.selectedFunctions, [])
        compare(trigger(menu).summary, "All Functions")
    }

    // Each menu opened from the keyboard closes by Escape and hands the keys back to its
    // capsule, so Space opens it again.
    function test_escapeClosesTheMenuAndGivesTheKeysBack_data() {
        return [
            { tag: "regions", component: regionMenu, properties: { selection: [] } },
            { tag: "functions", component: functionMenu, properties: { selectedFunctions: [] } },
            { tag: "company functions", component: companyMenu, properties: { selectedFunctions: [], availableFunctions: ["product", "design", "data"] } }
        ]
    }
    function test_escapeClosesTheMenuAndGivesTheKeysBack(data) {
        const menu = createTemporaryObject(data.component, testCase, data.properties)
        verify(menu)
        const popover = findChild(menu, "popover")
        trigger(menu).forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        tryVerify(() => popover.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !popover.visible, 1000, "Escape closes the menu")
        verify(trigger(menu).activeFocus, "the keys are back at the capsule")
        keyClick(Qt.Key_Space)
        tryVerify(() => popover.opened)
        popover.close()
    }

    // By the keyboard each pop-over's rows are one list: opened from its capsule, the keys
    // are on the all row, which rings; Tab finds no other stop; the arrows, Home and End walk
    // the rows, the one with the keys ringed and in view; Space and Return tick it, and the
    // row says so to a screen reader.
    // The pop-over's rows from the top down.
    function rowsOf(popover) {
        const rows = []
        const visit = item => {
            if (item.allRow !== undefined && item.title !== undefined)
                rows.push(item)
            for (let i = 0; i < item.children.length; ++i)
                visit(item.children[i])
        }
        visit(popover.contentItem)
        return rows.sort((a, b) => a.mapToItem(null, 0, 0).y - b.mapToItem(null, 0, 0).y)
    }
    function test_theRowsAreOneListWalkedByTheArrows_data() {
        return test_escapeClosesTheMenuAndGivesTheKeysBack_data().concat([
            { tag: "functions, long list", component: functionMenu, properties: { selectedFunctions: [] }, longList: true }
        ])
    }
    function test_theRowsAreOneListWalkedByTheArrows(data) {
        const menu = createTemporaryObject(data.component, testCase, data.properties)
        verify(menu)
        const popover = findChild(menu, "popover")
        trigger(menu).forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        tryVerify(() => popover.opened)
        const rows = rowsOf(popover)
        verify(rows.length >= 3)
        const all = rows[0]
        verify(all.allRow)
        tryVerify(() => all.activeFocus, 1000, "the all row has the keys at the opening")
        verify(all.visualFocus, "and shows it")
        verify(findChild(all, "focusRing").visible)
        const stops = TabWalk.verifyWalk(this, popover.contentItem, null, { lists: [rows] })
        compare(stops.length, 1, "one stop: " + TabWalk.names(stops))
        keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
        verify(all.activeFocus, "Shift+Tab stays on the row too")

        if (data.longList) {
            keyClick(Qt.Key_End)
            const last = rows[rows.length - 1]
            verify(last.activeFocus && last.visualFocus)
            tryVerify(() => TabWalk.inView(last), 1000, "the last row is scrolled into view")
            keyClick(Qt.Key_Home)
            verify(all.activeFocus)
            tryVerify(() => TabWalk.inView(all))
            popover.close()
            return
        }

        // Down to the first option; Space ticks it (from all, it narrows to it).
        keyClick(Qt.Key_Down)
        verify(rows[1].activeFocus && rows[1].visualFocus, "Down hands the keys to the first option")
        verify(!all.activeFocus)
        keyClick(Qt.Key_Space)
        verify(rows[1].checked)
        verify(!all.checked)
        compare(rows[1].Accessible.role, Accessible.CheckBox)
        verify(rows[1].Accessible.checkable)
        verify(rows[1].Accessible.checked, "the ticked row reads checked")
        verify(!all.Accessible.checked)
        // End, then Up: Return ticks the row there as well.
        keyClick(Qt.Key_End)
        verify(rows[rows.length - 1].activeFocus)
        keyClick(Qt.Key_Up)
        const before = rows[rows.length - 2]
        verify(before.activeFocus, "Up from the end")
        const wasChecked = before.checked
        keyClick(Qt.Key_Return)
        verify(before.checked !== wasChecked, "Return ticks " + before.title)
        // Home and Return choose all again; the pop-over stays open.
        keyClick(Qt.Key_Home)
        verify(all.activeFocus)
        keyClick(Qt.Key_Return)
        verify(all.checked)
        verify(all.Accessible.checked)
        verify(popover.opened)
        keyClick(Qt.Key_Escape)
        tryVerify(() => !popover.visible)
        verify(trigger(menu).activeFocus)
    }

    // Opened by a click, the all row takes the keys without a ring: the pointer is the
    // user's way here.
    function test_aClickOpensWithoutARing() {
        const menu = openMenu(regionMenu, { selection: [] })
        const popover = findChild(menu, "popover")
        const rows = rowsOf(popover)
        tryVerify(() => rows[0].activeFocus)
        verify(!rows[0].visualFocus)
        keyClick(Qt.Key_Down)
        verify(rows[1].activeFocus && rows[1].visualFocus, "the arrows bring the ring")
        popover.close()
    }
}

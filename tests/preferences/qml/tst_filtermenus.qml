import QtQuick
import QtTest
import Pellora
import Pellora.Core

TestCase {
    id: testCase
    name: "FilterMenus"
    when: windowShown
    visible: true
    width: 600
    height: 600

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
        compare(row(menu, "jobFunctionFilter.all").Accessible.description, "selected")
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
        compare(row(menu, "jobFunctionFilter.role.engineering").Accessible.description, "notSelected")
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
            { tag: "company functions", component: companyMenu, properties: { selectedFunctions: [], availableFunctions: ["product"] } }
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
}

import QtQuick
import QtTest
import Pellora
import Pellora.Core

TestCase {
    id: testCase
    name: "BrowseFilterBar"
    when: windowShown
    visible: true
    width: 1000
    height: 200

    Component {
        id: barComponent
        BrowseFilterBar { width: 900 }
    }
    SignalSpy { id: searchSpy; signalName: "search" }

    function makeBar(properties) {
        const bar = createTemporaryObject(barComponent, testCase, properties)
        verify(bar)
        waitForRendering(bar)
        searchSpy.clear()
        searchSpy.target = bar
        return bar
    }
    function filtersButton(bar) { return findChild(bar, "filters.open") }

    function test_activeFilterBadge_data() {
        return [
            { tag: "nothing", narrowing: 0, feed: null, count: 0 },
            { tag: "company list counts the draft alone", narrowing: 2, feed: null, count: 2 },
            { tag: "favourites only", narrowing: 0, feed: { favoriteCompaniesOnly: true }, count: 1 },
            { tag: "best match false adds nothing", narrowing: 1,
              feed: { favoriteCompaniesOnly: false, bestMatch: false }, count: 1 },
            { tag: "three", narrowing: 1, feed: { favoriteCompaniesOnly: true, bestMatch: true }, count: 3 },
        ]
    }
    function test_activeFilterBadge(data) {
        const bar = makeBar({ narrowingCount: data.narrowing, feedOptions: data.feed })
        const button = filtersButton(bar)
        compare(bar.activeFilterCount, data.count)
        compare(findChild(bar, "badge").visible, data.count > 0)
        compare(button.active, data.count > 0)
        if (data.count === 0) {
            compare(button.Accessible.description, "No active filters")
        } else {
            compare(findChild(bar, "badgeText").text, String(data.count))
            compare(button.Accessible.description, data.count + " active")
        }
    }

    function test_identifiersFollowTheHost() {
        let bar = makeBar({ showsDiscoveryControls: true })
        compare(bar.objectName, "jobs.header")
        verify(findChild(bar, "jobs.header.search"))
        bar = makeBar({ showsDiscoveryControls: false, searchPlaceholder: "Search companies..." })
        compare(bar.objectName, "companies.search.header")
        compare(findChild(bar, "companies.search.field").width, 280)
    }

    function test_clearButtonEmptiesAndSearchesOnce() {
        const bar = makeBar({})
        const clear = findChild(bar, "clearSearch")
        verify(!clear.visible)
        bar.searchText = "p"
        verify(clear.visible)
        mouseClick(clear)
        compare(bar.searchText, "")
        compare(searchSpy.count, 1)
        verify(!clear.visible)
    }

    function test_returnSearchesEvenWhenEmpty() {
        const bar = makeBar({})
        const input = findChild(bar, "searchInput")
        input.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(searchSpy.count, 1)
        keyClick(Qt.Key_P)
        compare(bar.searchText, "p")
    }

    function test_compactRowDropsTheWord() {
        const bar = makeBar({ narrowingCount: 1 })
        verify(findChild(bar, "filtersWord").visible)
        bar.width = 500
        verify(!findChild(bar, "filtersWord").visible)
        verify(findChild(bar, "badge").visible)
        const search = findChild(bar, "jobs.header.search")
        verify(search.width > 280 && search.width < 500 - 24)
        bar.width = 300
        compare(search.width, 280)

        const companies = makeBar({ showsDiscoveryControls: false, width: 260 })
        verify(!findChild(companies, "filtersWord").visible)
        compare(findChild(companies, "companies.search.field").width, 240)
    }

    Component {
        id: roomModelComponent
        FilterControlRoomModel { appState: testWorld.appState }
    }

    // The room is read by address when opened, made afresh at each opening, and gone once
    // dismissed.
    function test_filtersButtonOpensTheControlRoom() {
        const model = createTemporaryObject(roomModelComponent, testCase)
        const bar = makeBar({ controlRoomUrl: "qrc:/qt/qml/Pellora/preferences/qml/FilterControlRoomView.qml",
                              controlRoomProperties: { model: model },
                              feedOptions: { favoriteCompaniesOnly: true } })
        const loader = findChild(bar, "controlRoomLoader")
        verify(!loader.item)
        let earlier = null
        for (let opening = 0; opening < 2; ++opening) {
            // Again by the property: the closed sheet's overlay fades out over the button.
            if (opening === 0)
                mouseClick(filtersButton(bar))
            else
                bar.isControlRoomOpen = true
            verify(bar.isControlRoomOpen)
            verify(loader.item)
            verify(loader.item !== earlier)
            earlier = loader.item
            compare(loader.item.model, model)
            compare(loader.item.feedOptions.favoriteCompaniesOnly, true)
            loader.item.dismissed()
            verify(!bar.isControlRoomOpen)
            compare(loader.item, null)
        }
    }

    // The room opened from the keyboard gives the keys back to the Filters button however it
    // closes, so Space opens it again (they were left on the window, where no key reached
    // the bar).
    function test_theRoomGivesTheKeysBackToTheFiltersButton_data() {
        return [
            { tag: "Escape", key: Qt.Key_Escape },
            { tag: "Return (Done)", key: Qt.Key_Return }
        ]
    }
    function test_theRoomGivesTheKeysBackToTheFiltersButton(data) {
        testWorld.resetShell({})
        testWorld.reply("PUT", "/api/roleseek/preferences", 200, {})
        const model = createTemporaryObject(roomModelComponent, testCase)
        const bar = makeBar({ controlRoomUrl: "qrc:/qt/qml/Pellora/preferences/qml/FilterControlRoomView.qml",
                              controlRoomProperties: { model: model } })
        const loader = findChild(bar, "controlRoomLoader")
        const button = filtersButton(bar)
        button.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        tryVerify(() => loader.item && loader.item.sheet.opened)
        verify(!button.activeFocus)
        keyClick(data.key)
        tryVerify(() => !bar.isControlRoomOpen)
        tryVerify(() => button.activeFocus)
        keyClick(Qt.Key_Space)
        tryVerify(() => loader.item && loader.item.sheet.opened)
        loader.item.dismissed()
    }
}

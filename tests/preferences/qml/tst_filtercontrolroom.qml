import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/KeyboardChecks.js" as KeyboardChecks

// The filter control room over its real model, the world's store and the shared browse
// filters, worked by mouse and keyboard.
Item {
    id: root
    width: 900
    height: 700

    Component {
        id: roomComponent
        FilterControlRoomView {
            id: room
            model: FilterControlRoomModel { appState: testWorld.appState }
        }
    }
    SignalSpy { id: dismissals; signalName: "dismissed" }
    // As in the app's windows: Return presses the focused button.
    PressKeys { window: root.Window.window }
    SignalSpy { id: feedChanges; signalName: "applyFeedOptions" }

    TestCase {
        id: testCase
        name: "FilterControlRoom"
        when: windowShown

        readonly property string preferencesPath: "/api/roleseek/preferences"

        function init() {
            testWorld.resetAuthService()
            testWorld.resetShell({})
            BrowseFilterState.resetToDefaults()
        }

        // A room as the filter bar opens it: made, then handed the list's switches (or none).
        function openRoom(feedOptions) {
            const room = createTemporaryObject(roomComponent, root)
            verify(room)
            if (feedOptions !== undefined)
                room.feedOptions = feedOptions
            dismissals.clear()
            dismissals.target = room
            feedChanges.clear()
            feedChanges.target = room
            tryVerify(() => room.sheet.opened)
            waitForRendering(root)
            return room
        }
        function control(room, name) {
            const found = findChild(room.sheet.contentItem, name) || findChild(room.discardAlert.contentItem, name)
            verify(found, name)
            return found
        }
        // Scrolled into view first, once laid out, as a person would.
        function scrollTo(room, item) {
            wait(50) // laid out: a block that has just appeared has its place
            room.ensureVisible(item)
        }
        function click(room, name) {
            const item = control(room, name)
            tryVerify(() => item.visible && item.enabled, 2000, name)
            scrollTo(room, item)
            mouseClick(item)
            return item
        }
        function clickSegment(room, control, segment) {
            scrollTo(room, control)
            mouseClick(findChild(control, segment))
        }

        function test_opensFromSettingsWithoutAFeedSection() {
            const room = openRoom()
            verify(!control(room, "filters.feedSection").visible)
            verify(!control(room, "filters.activeCount").visible)
            // No role chosen: every role row shows selected.
            for (const role of FilterVocabulary.jobFunctions)
                compare(control(room, "filters.role." + role.value).Accessible.description, "Selected")
            click(room, "filters.region.canada")
            compare(room.model.totalActiveFilterCount, 1)
            compare(control(room, "countText").text, "1 active")
        }

        function test_aFeedSwitchOnThenOffIsNoChange() {
            const room = openRoom({ favoriteCompaniesOnly: false, bestMatch: false })
            verify(control(room, "filters.feedSection").visible)
            const favorites = click(room, "filters.feed.favorites")
            compare(favorites.Accessible.description, "on")
            verify(room.model.hasUnsavedChanges)
            compare(control(room, "countText").text, "1 active")
            click(room, "filters.feed.favorites")
            compare(favorites.Accessible.description, "off")
            verify(!room.model.hasUnsavedChanges)
            // Nothing to lose: Cancel closes at once.
            click(room, "filters.cancel")
            compare(dismissals.count, 1)
            verify(!room.discardAlert.opened)
        }

        function test_aListWithoutBestMatchOffersOnlyFavorites() {
            const room = openRoom({ favoriteCompaniesOnly: true })
            verify(control(room, "filters.feed.favorites").visible)
            verify(!control(room, "filters.feed.bestMatch").visible)
            compare(room.model.totalActiveFilterCount, 1)
        }

        function test_deselectingTheUSHidesAndClearsItsStates() {
            const room = openRoom()
            const states = control(room, "filters.usStates")
            // The US chosen when the room opens: its state menu shows from the start.
            verify(states.visible)
            verify(!control(room, "filters.caProvinces").visible)
            click(room, "filters.region.canada")
            verify(states.visible)
            verify(control(room, "filters.caProvinces").visible)
            compare(states.Accessible.description, "All")
            click(room, "filters.usStates")
            tryVerify(() => states.menu.opened)
            let california = null
            for (let i = 0; i < states.menu.count; ++i) {
                if (states.menu.itemAt(i).objectName === "filters.usStates.CA")
                    california = states.menu.itemAt(i)
            }
            verify(california)
            compare(california.text, "California (CA)")
            compare(findChild(california, "check").name, "circle")
            tryVerify(() => california.visible)
            mouseClick(california)
            compare(room.model.usStates, ["CA"])
            compare(states.Accessible.description, "1 selected")

            click(room, "filters.region.us")
            verify(!states.visible)
            compare(room.model.usStates, [])
            compare(room.model.regions, ["canada"])
            // Removing the last region selects them all.
            click(room, "filters.region.canada")
            compare(room.model.regions.length, 8)
        }

        function test_jobTypesShowTheirBlocks() {
            const room = openRoom()
            const levels = control(room, "filters.internshipLevels")
            const jobType = control(room, "filters.jobType")
            verify(!levels.visible)
            clickSegment(room, jobType, "segment_internship")
            compare(room.model.jobModality, "internship")
            verify(levels.visible)
            compare(room.model.internshipLevels.length, 4) // none chosen: all of them
            verify(!control(room, "filters.legacyExperienceRanges").visible)
            click(room, "filters.internship.mba")
            compare(room.model.internshipLevels.length, 3)
            clickSegment(room, jobType, "segment_full_time")
            verify(!levels.visible)
            compare(room.model.internshipLevels, [])
            // Without the years picker, the legacy ranges are offered for full-time jobs.
            verify(!control(room, "filters.experience").visible)
            verify(control(room, "filters.legacyExperienceRanges").visible)
            clickSegment(room, jobType, "segment_all")
            verify(levels.visible)
            compare(room.model.internshipLevels.length, 4)
        }

        function test_sponsorshipModeAndFourthArrangement() {
            const room = openRoom()
            const mode = control(room, "filters.sponsorshipMode")
            compare(mode.Accessible.description, "all")
            clickSegment(room, mode, "segment_exclude_no")
            compare(mode.Accessible.description, "exclude_no")
            const arrangements = control(room, "filters.workArrangements")
            for (const arrangement of FilterVocabulary.workArrangements)
                room.model.toggleWorkArrangement(arrangement.value)
            compare(room.model.workArrangements, []) // all four read as none
            compare(room.model.totalActiveFilterCount, 1)
            verify(arrangements.visible)
        }

        function test_alertCadenceGatesFavoriteOnlyAlerts() {
            const room = openRoom()
            const favoritesOnly = control(room, "filters.alerts.favoritesOnly")
            verify(favoritesOnly.enabled)
            clickSegment(room, control(room, "filters.cadence"), "segment_daily_digest")
            verify(!favoritesOnly.enabled)
            clickSegment(room, control(room, "filters.cadence"), "segment_realtime")
            verify(favoritesOnly.enabled)
        }

        // A menu inside the room, opened from the keyboard, takes the first Escape for itself:
        // it closes, the keys are back at its control, and the room and its edits stay.
        function test_escapeInTheStatesMenuClosesOnlyTheMenu() {
            const room = openRoom()
            click(room, "filters.region.us")
            const states = control(room, "filters.usStates")
            tryVerify(() => states.visible)
            scrollTo(room, states)
            states.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryVerify(() => states.menu.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !states.menu.visible)
            verify(room.sheet.opened)
            verify(!room.discardAlert.visible)
            tryVerify(() => states.activeFocus, 1000, "the keys are back at the states control")
            keyClick(Qt.Key_Escape)
            tryVerify(() => room.discardAlert.opened, 1000, "the next Escape is the room's")
        }

        // Opened from the keyboard, the states menu has the keys on its first row ("All"), and
        // Down goes on to the first state, over the separator between them.
        function test_theStatesMenuOpensWithTheKeysOnARow() {
            const room = openRoom()
            click(room, "filters.region.us")
            const states = control(room, "filters.usStates")
            tryVerify(() => states.visible)
            scrollTo(room, states)
            states.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryVerify(() => states.menu.opened)
            const window = root.Window.window
            tryVerify(() => window.activeFocusItem && window.activeFocusItem.objectName === "filters.usStates.all", 1000,
                      "the keys are on " + (window.activeFocusItem ? window.activeFocusItem.objectName : "nothing"))
            keyClick(Qt.Key_Down)
            const first = FilterVocabulary.usStates[0].abbr
            compare(window.activeFocusItem.objectName, "filters.usStates." + first)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !states.menu.visible)
        }

        // The question over unsaved edits starts with the keys on Keep Editing, and Keep
        // Editing gives them back to the control the question was asked from: each showing
        // its ring when keys were used, without one after clicks.
        function test_theDiscardAlertKeepsTheKeysInPlace_data() {
            return [{ tag: "by the keys", byKeys: true }, { tag: "by clicks", byKeys: false }]
        }
        function test_theDiscardAlertKeepsTheKeysInPlace(data) {
            const room = openRoom()
            const role = control(room, "filters.role.sales")
            if (data.byKeys) {
                scrollTo(room, role)
                role.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Space)
                keyClick(Qt.Key_Escape)
            } else {
                click(room, "filters.role.sales")
                click(room, "filters.cancel")
            }
            compare(room.model.selectedRoles, ["sales"])
            // Where the keys were as it was asked: the role by the keys, Cancel by its click.
            const asked = data.byKeys ? role : control(room, "filters.cancel")
            tryVerify(() => room.discardAlert.opened)
            const keepEditing = control(room, "filters.discardAlert.keepEditing")
            tryVerify(() => keepEditing.activeFocus)
            compare(KeyboardChecks.ringShows(this, keepEditing), data.byKeys)
            if (data.byKeys)
                keyClick(Qt.Key_Space)
            else
                mouseClick(keepEditing)
            tryVerify(() => !room.discardAlert.visible)
            verify(room.sheet.opened)
            tryVerify(() => asked.activeFocus, 1000, "the keys are back where the question was asked")
            compare(KeyboardChecks.ringShows(this, asked), data.byKeys)
        }

        function test_theDiscardAlert() {
            const room = openRoom()
            click(room, "filters.role.sales")
            compare(room.model.selectedRoles, ["sales"])
            // Unsaved edits: neither a click outside nor Escape closes the sheet.
            mouseClick(root, 5, 5)
            verify(room.sheet.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => room.discardAlert.opened)
            click(room, "filters.discardAlert.keepEditing")
            tryVerify(() => !room.discardAlert.opened)
            verify(room.sheet.opened)
            compare(room.model.selectedRoles, ["sales"])
            compare(dismissals.count, 0)

            click(room, "filters.cancel")
            tryVerify(() => room.discardAlert.opened)
            click(room, "filters.discardAlert.discard")
            compare(dismissals.count, 1)
            compare(feedChanges.count, 0)
            compare(testWorld.requestCount("PUT", preferencesPath), 0)
        }

        function test_resetTurnsTheFeedSwitchesOffAndStaysOpen() {
            const room = openRoom({ favoriteCompaniesOnly: true, bestMatch: true })
            click(room, "filters.region.europe")
            compare(room.model.totalActiveFilterCount, 3)
            click(room, "filters.reset")
            compare(control(room, "filters.feed.favorites").Accessible.description, "off")
            const bestMatch = control(room, "filters.feed.bestMatch")
            verify(bestMatch.visible) // off, not removed
            compare(bestMatch.Accessible.description, "off")
            compare(room.model.regions, ["us"])
            verify(!control(room, "filters.activeCount").visible)
            verify(room.sheet.opened)
            compare(dismissals.count, 0)
        }

        function test_doneWithOnlyAFeedSwitchSendsNothing() {
            const room = openRoom({ favoriteCompaniesOnly: false, bestMatch: true })
            click(room, "filters.feed.favorites")
            click(room, "filters.done")
            tryCompare(dismissals, "count", 1)
            compare(feedChanges.count, 1)
            compare(feedChanges.signalArguments[0][0], { favoriteCompaniesOnly: true })
            compare(testWorld.requestCount("PUT", preferencesPath), 0)
        }

        // Done refused while the alerts are in view: the error banner comes into view, the
        // sheet stays open with the edit, and Done again is a new save.
        function test_aRefusedSaveShowsItsBanner() {
            const room = openRoom()
            click(room, "filters.role.sales")
            scrollTo(room, control(room, "filters.alerts.dailyDigest"))
            const scroller = control(room, "filters.scroll")
            verify(scroller.contentY > 0)
            testWorld.reply("PUT", preferencesPath, 500, { success: false, message: "Saving is paused" })
            click(room, "filters.done")
            const banner = control(room, "filters.errorBanner")
            tryVerify(() => banner.visible)
            compare(findChild(banner, "bannerText").text, "Saving is paused")
            compare(scroller.contentY, 0)
            verify(room.sheet.opened)
            compare(dismissals.count, 0)
            compare(room.model.selectedRoles, ["sales"])
        }

        function test_keyboard() {
            const room = openRoom()
            // Space works a focused row; Tab moves on.
            const sales = control(room, "filters.role.sales")
            sales.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(room.model.selectedRoles, ["sales"])
            keyClick(Qt.Key_Tab)
            verify(!sales.activeFocus)
            // Return on the focused row works it, as Space does, and saves nothing.
            const next = room.sheet.contentItem.Window.activeFocusItem
            const role = next.objectName.replace("filters.role.", "")
            keyClick(Qt.Key_Return)
            verify(room.model.selectedRoles.indexOf(role) >= 0)
            keyClick(Qt.Key_Space)
            compare(room.model.selectedRoles, ["sales"])
            compare(testWorld.requestCount("PUT", preferencesPath), 0)
            // Return on Done: the saved roles, then the sheet closes.
            control(room, "filters.done").forceActiveFocus(Qt.TabFocusReason)
            testWorld.reply("PUT", preferencesPath, 200, { success: true, authoritativePreferences: {
                wantedJobFunctions: ["sales"], discoveryPreferenceRevision: 1 } })
            keyClick(Qt.Key_Return)
            tryCompare(dismissals, "count", 1)
            compare(testWorld.requestCount("PUT", preferencesPath), 1)
            compare(testWorld.lastRequestBody("PUT", preferencesPath).wantedJobFunctions, ["sales"])
        }

        // The sheet's default, with the keys on the sheet and on no control: a plain Return is
        // Done, once however long it is held; with a modifier it is nothing.
        function test_theSheetsDefaultTakesOnlyAPlainReturn_data() {
            return [
                { tag: "Return", stroke: "Return", saves: 1 },
                { tag: "Enter", stroke: "Enter", saves: 1 },
                { tag: "held Return", stroke: "held Return", saves: 1 },
                { tag: "Shift+Return", stroke: "Shift+Return", saves: 0 },
                { tag: "Ctrl+Return", stroke: "Ctrl+Return", saves: 0 },
                { tag: "Alt+Return", stroke: "Alt+Return", saves: 0 }
            ]
        }
        function test_theSheetsDefaultTakesOnlyAPlainReturn(data) {
            const room = openRoom()
            // The keys on the sheet itself, on none of its controls (the sheet opens with them
            // on its first control).
            room.model.toggleRole("sales")
            testWorld.reply("PUT", preferencesPath, 200, { success: true, authoritativePreferences: {
                wantedJobFunctions: ["sales"], discoveryPreferenceRevision: 1 } })
            root.Window.window.activeFocusItem.focus = false
            compare(root.Window.window.activeFocusItem, room.sheet.contentItem)
            testWorld.strikeIn(root.Window.window, data.stroke)
            if (data.saves > 0)
                tryCompare(dismissals, "count", 1)
            verify(testWorld.settle())
            compare(testWorld.requestCount("PUT", preferencesPath), data.saves)
            compare(dismissals.count, data.saves)
            compare(room.model.selectedRoles, ["sales"])
        }

        // While Done's save is on its way, neither a key nor a click edits what the save would
        // drop: the room closes with what was sent.
        function test_nothingIsEditedWhileDoneSaves() {
            const room = openRoom()
            click(room, "filters.role.sales")
            const digestOn = room.model.favoritesDailyDigest
            const product = control(room, "filters.role.product")
            control(room, "filters.done").forceActiveFocus(Qt.TabFocusReason)
            testWorld.replyHeld("PUT", preferencesPath, 200, { success: true, authoritativePreferences: {
                wantedJobFunctions: ["sales"], favoritesDailyDigest: digestOn, discoveryPreferenceRevision: 1 } },
                "save")
            keyClick(Qt.Key_Return)
            tryVerify(() => room.model.isSaving)
            product.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(room.model.selectedRoles, ["sales"])
            const strategy = control(room, "filters.role.strategy")
            mouseClick(strategy)
            compare(room.model.selectedRoles, ["sales"])
            compare(strategy.Accessible.description, "Not selected")
            const digest = control(room, "filters.alerts.dailyDigest")
            scrollTo(room, digest)
            mouseClick(digest)
            compare(room.model.favoritesDailyDigest, digestOn)
            compare(dismissals.count, 0)

            testWorld.release("save")
            tryCompare(dismissals, "count", 1)
            compare(room.model.selectedRoles, ["sales"])
            compare(room.model.favoritesDailyDigest, digestOn)
            compare(testWorld.requestCount("PUT", preferencesPath), 1)
            compare(testWorld.lastRequestBody("PUT", preferencesPath).wantedJobFunctions, ["sales"])
        }

        function test_escapeWithNothingChangedCloses() {
            const room = openRoom()
            keyClick(Qt.Key_Escape)
            compare(dismissals.count, 1)
            verify(!room.discardAlert.opened)
        }
    }
}

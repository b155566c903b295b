import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/LayoutChecks.js" as LayoutChecks
import "../../harness/TabWalk.js" as TabWalk

Item {
    id: root
    width: 320
    height: 760

    Component {
        id: sidebarComponent
        SidebarView { anchors.fill: parent }
    }
    Component {
        id: badgeComponent
        CountBadge {}
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }
    Component {
        id: helpComponent
        Rectangle { objectName: "shortcutHelpContent"; width: 200; height: 120; color: "black" }
    }

    TestCase {
        name: "SidebarView"
        when: windowShown

        function makeSidebar(props) {
            const model = testWorld.makeSidebarViewModel()
            const all = Object.assign({ viewModel: model, browseFilters: testWorld.sidebarBrowseFilters() }, props || {})
            const view = createTemporaryObject(sidebarComponent, root, all)
            verify(view)
            waitForItemPolished(view) // rows laid out before any click
            return view
        }
        function loadCounts(model, counts) {
            testWorld.replyFolderCounts(counts)
            model.startLoadCounts(true)
            tryVerify(() => model.badgeStates["applied"] && model.badgeStates["applied"].state === "exact"
                           && model.refreshingJobCounts.length === 0, 5000)
        }

        function test_rowsAndGroups() {
            const view = makeSidebar()
            const rows = ["newJobs", "checkLater", "applied", "notInterested", "companyAll", "companyFavs",
                          "network", "profile", "settings"]
            for (const section of rows)
                verify(findChild(view, "sidebar-" + section), section)
            for (const hidden of ["bestMatch", "applying", "resume", "preferences"])
                verify(!findChild(view, "sidebar-" + hidden), hidden)
            verify(findChild(view, "jobs-pellora-toggle"))
            verify(findChild(view, "sidebar-shortcut-help"))
        }

        function test_freshModelShowsPlaceholders() {
            const view = makeSidebar()
            for (const section of ["newJobs", "checkLater", "applied", "notInterested"]) {
                const badge = findChild(view, "sidebar-count-" + section)
                verify(badge.visible)
                compare(badge.countState, "loading")
                verify(findChild(badge, "placeholder").visible)
                compare(findChild(view, "sidebar-" + section).Accessible.name,
                        SidebarSectionCatalog.title(section) + ", updating count")
            }
            for (const section of ["companyAll", "companyFavs", "network", "profile", "settings"]) {
                verify(!findChild(view, "sidebar-count-" + section).visible, section)
                compare(findChild(view, "sidebar-" + section).Accessible.name, SidebarSectionCatalog.title(section))
            }
        }

        function test_countsFromTheServer() {
            const view = makeSidebar()
            loadCounts(view.viewModel, { "new": 12, "check_later": 0, "applied_confirmed": 5, "not_interested": 3 })
            const fresh = findChild(view, "sidebar-count-newJobs")
            compare(fresh.countState, "exact")
            compare(findChild(fresh, "digits").text, "12")
            compare(findChild(view, "sidebar-newJobs").Accessible.name, "New Jobs, 12 items")
            compare(findChild(findChild(view, "sidebar-count-checkLater"), "digits").text, "0")
            compare(findChild(view, "sidebar-checkLater").Accessible.name, "Check Later, 0 items")
            verify(Qt.colorEqual(findChild(view, "sidebar-count-applied").tint, Theme.success))
            verify(Qt.colorEqual(findChild(view, "sidebar-count-notInterested").tint, Theme.danger))
            verify(Qt.colorEqual(findChild(view, "sidebar-count-checkLater").tint, Theme.warning))
        }

        function test_withoutModelOrFilters() {
            const view = createTemporaryObject(sidebarComponent, root, {})
            verify(view)
            waitForItemPolished(view)
            verify(!findChild(view, "sidebar-count-newJobs").visible)
            compare(findChild(view, "sidebar-newJobs").Accessible.name, "New Jobs")
            mouseClick(findChild(view, "sidebar-applied"))
            mouseClick(findChild(view, "jobs-pellora-toggle-pellora"))
        }

        function test_windowActivityFromQml() {
            const view = makeSidebar()
            const model = view.viewModel
            loadCounts(model, { "new": 4, "check_later": 1, "applied_confirmed": 2, "not_interested": 3 })
            model.stopJobCountRefreshes()
            testWorld.replyFolderCounts({ "new": 6, "check_later": 1, "applied_confirmed": 2, "not_interested": 3 })
            model.invalidateJobCounts(["bestMatch"])
            model.startReloadJobCountsWithoutExactValue() // inactive: nothing yet
            model.resumeJobCountRefreshes()
            model.startReloadJobCountsWithoutExactValue()
            tryCompare(findChild(findChild(view, "sidebar-count-newJobs"), "digits"), "text", "6", 5000)
        }

        function test_reloadingFolderBadgesRefresh() {
            const view = makeSidebar()
            loadCounts(view.viewModel, { "new": 4, "check_later": 1, "applied_confirmed": 2, "not_interested": 3 })
            testWorld.replyFolderCounts({ "new": 5, "check_later": 1, "applied_confirmed": 2, "not_interested": 3 }, "reload")
            view.viewModel.invalidateJobCounts(["bestMatch", "applying"])
            view.viewModel.startReloadInvalidatedJobCounts()
            const fresh = findChild(view, "sidebar-count-newJobs")
            const later = findChild(view, "sidebar-count-checkLater")
            verify(fresh.isRefreshing && later.isRefreshing)
            verify(!findChild(view, "sidebar-count-applied").isRefreshing)
            verify(findChild(fresh, "refreshShowDelay").running)
            testWorld.release("reload")
            tryVerify(() => !fresh.isRefreshing && !later.isRefreshing, 5000)
            compare(findChild(fresh, "digits").text, "5")
        }

        function test_clickSelectsSection() {
            const view = makeSidebar()
            view.viewModel.selectJob(5)
            mouseClick(findChild(view, "sidebar-applied"))
            compare(view.viewModel.selectedSection, "applied")
            compare(view.viewModel.detailJobId, undefined) // the section change cleared it
            verify(Qt.colorEqual(findChild(findChild(view, "sidebar-applied"), "background").color, Theme.bgElevated))
            mouseClick(findChild(view, "jobs-pellora-toggle"))
        }

        function test_hoverFill() {
            const view = makeSidebar()
            const row = findChild(view, "sidebar-profile")
            mouseMove(row, 20, 5)
            compare(view.hoveredSection, "profile")
            const fill = findChild(row, "background").color
            verify(Qt.colorEqual(fill, Theme.withOpacity(Theme.bgElevated, 0.5)))
            mouseMove(view, 5, view.height - 5)
            compare(view.hoveredSection, "")
            // The selected row keeps its own fill under the pointer.
            const selected = findChild(view, "sidebar-newJobs")
            mouseMove(selected, 20, 5)
            compare(view.hoveredSection, "newJobs")
            verify(Qt.colorEqual(findChild(selected, "background").color, Theme.bgElevated))
        }

        function test_companyBadges() {
            const view = makeSidebar()
            testWorld.reply("GET", "/api/roleseek/companies", 200, { success: true, companies: [] })
            testWorld.reply("GET", "/api/roleseek/companies/favorites", 200, { success: true, companies: [{ id: 4 }] })
            view.viewModel.startLoadCompanyCounts()
            const all = findChild(view, "sidebar-count-companyAll")
            const favs = findChild(view, "sidebar-count-companyFavs")
            tryVerify(() => favs.visible, 5000)
            compare(findChild(favs, "digits").text, "1")
            verify(!all.visible) // a total of 0 shows no badge
            compare(findChild(view, "sidebar-companyFavs").Accessible.name, "Favs, 1 items")
        }

        function test_triageMovesAndPulsesBadges() {
            const view = makeSidebar()
            loadCounts(view.viewModel, { "new": 12, "check_later": 2, "applied_confirmed": 5, "not_interested": 3 })
            const later = findChild(view, "sidebar-count-checkLater")
            const fresh = findChild(view, "sidebar-count-newJobs")
            later.reduceMotion = false
            fresh.reduceMotion = false
            testWorld.registerSidebarTriage(42, "", "check_later")
            compare(findChild(fresh, "digits").text, "11")
            compare(findChild(later, "digits").text, "3")
            compare(later.pulseNonce, 1)
            verify(later.bump && later.flash && fresh.bump)
            compare(findChild(view, "sidebar-count-applied").pulseNonce, 0)
        }

        function test_filterDot() {
            const view = makeSidebar()
            const dot = findChild(view, "sidebar-filter-dot")
            verify(!dot.visible)
            testWorld.sidebarBrowseFilters().selectModality("internship")
            verify(dot.visible)
            testWorld.sidebarBrowseFilters().resetToDefaults()
            verify(!dot.visible)
        }

        function test_scoringCard_data() {
            return [
                { tag: "idle", shown: false, dismissible: false },
                { tag: "parsing", shown: true, dismissible: false },
                { tag: "queued", shown: true, dismissible: false },
                { tag: "scoring", shown: true, dismissible: false },
                { tag: "partial", shown: true, dismissible: false },
                { tag: "completed", shown: true, dismissible: true },
                { tag: "failed", shown: true, dismissible: true }
            ]
        }
        function test_scoringCard(data) {
            const view = makeSidebar({ activeScoringPhase: data.tag, scoringScored: 3, scoringTotal: 10 })
            const card = findChild(view, "resume.scoring.sidebar")
            compare(card.parent.visible, data.shown)
            if (!data.shown)
                return
            compare(findChild(card, "resume.scoring.sidebar.dismiss").visible, data.dismissible)
            const opened = createTemporaryObject(spyComponent, root, { target: view, signalName: "openResumeAnalysis" })
            mouseClick(findChild(card, "resume.scoring.sidebar.open"))
            compare(opened.count, 1)
        }

        // At the smallest window's 240 points, the card keeps numbers of many digits and a
        // long estimate inside the sidebar, with its buttons.
        function test_scoringCardFitsTheSmallestSidebar_data() {
            return ["parsing", "queued", "scoring", "partial", "completed", "failed"].map(phase => ({ tag: phase }))
        }
        function test_scoringCardFitsTheSmallestSidebar(data) {
            root.width = 240
            const view = makeSidebar({ activeScoringPhase: data.tag, scoringScored: 123456789, scoringTotal: 987654321,
                                       estimatedSecondsRemaining: 99999999 })
            const card = findChild(view, "resume.scoring.sidebar")
            waitForItemPolished(card)
            compare(view.width, 240)
            compare(LayoutChecks.pastRightEdge(view, view), [])
        }
        function cleanup() { root.width = 320 }

        // The analysis's material changes reach assistive technology through an element
        // that is shown (a hidden one is left out of the accessibility tree).
        function test_scoringCardAnnounces() {
            const view = makeSidebar({ activeScoringPhase: "scoring", scoringScored: 3, scoringTotal: 10 })
            const announcer = findChild(view, "resume.scoring.announcement")
            verify(announcer, "announcement element")
            verify(announcer.visible)
            verify(announcer.width > 0 && announcer.height > 0)
            compare(announcer.Accessible.role, Accessible.Notification)
            view.activeScoringPhase = "completed"
            view.scoringAnnouncement = "Resume analysis complete. 10 of 10 jobs scored."
            compare(announcer.Accessible.name, "Resume analysis complete. 10 of 10 jobs scored.")
        }

        // Tab reaches the mode switch, the sections as one stop (the selected one) and the
        // shortcuts button, each with its ring and in view, at the smallest window's height.
        function test_tabWalk() {
            const view = makeSidebar({ shortcutHelp: helpComponent })
            view.anchors.fill = undefined
            view.height = 520
            waitForItemPolished(view)
            const rows = view.sections.map(section => findChild(view, "sidebar-" + section))
            const segments = [findChild(view, "jobs-pellora-toggle-jobs"), findChild(view, "jobs-pellora-toggle-pellora")]
            view.viewModel.selectedSection = "settings"
            const stops = TabWalk.verifyWalk(this, view, null, { lists: [rows, segments] })
            compare(TabWalk.names(stops).sort(), ["jobs-pellora-toggle-jobs", "sidebar-settings", "sidebar-shortcut-help"])
        }

        // Up and Down move the selection along the sections and the keys with it, past the
        // group headings, into view; Home and End go to the ends.
        function test_arrowsMoveTheSelection() {
            const view = makeSidebar()
            const model = view.viewModel
            const sections = view.sections
            const at = sections.indexOf("applied")
            model.selectedSection = "applied"
            findChild(view, "sidebar-applied").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Down)
            compare(model.selectedSection, sections[at + 1])
            verify(findChild(view, "sidebar-" + sections[at + 1]).activeFocus)
            keyClick(Qt.Key_Down)
            compare(model.selectedSection, sections[at + 2])
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Up)
            compare(model.selectedSection, "applied")
            keyClick(Qt.Key_End)
            compare(model.selectedSection, "settings")
            verify(findChild(view, "sidebar-settings").activeFocus)
            keyClick(Qt.Key_Down) // stays at the end
            compare(model.selectedSection, "settings")
            keyClick(Qt.Key_Home)
            compare(model.selectedSection, "newJobs")
            verify(findChild(view, "sidebar-newJobs").activeFocus)
            // Still one stop for the rows, wherever the arrows left it, and the keys follow a
            // selection made elsewhere.
            model.selectedSection = "companyAll"
            verify(findChild(view, "sidebar-companyAll").activeFocus)
            const stops = TabWalk.names(TabWalk.walk(this, view, null))
            compare(stops.filter(name => name.startsWith("sidebar-") && name !== "sidebar-shortcut-help"), ["sidebar-companyAll"])
        }

        // The switch is one stop; the arrows move it and the keys go with it.
        function test_modeSwitchByArrows() {
            const view = makeSidebar()
            const jobs = findChild(view, "jobs-pellora-toggle-jobs")
            jobs.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Right)
            compare(view.viewModel.mode, "pellora")
            verify(findChild(view, "jobs-pellora-toggle-pellora").activeFocus)
            keyClick(Qt.Key_Left)
            compare(view.viewModel.mode, "jobs")
            verify(jobs.activeFocus)
            const stops = TabWalk.names(TabWalk.walk(this, view, null))
            compare(stops.filter(name => name.startsWith("jobs-pellora-toggle")), ["jobs-pellora-toggle-jobs"])
        }

        // Space on the shortcuts button opens the help, and Escape closes it, giving the keys
        // back to the button.
        function test_shortcutHelpByKeys() {
            const view = makeSidebar({ shortcutHelp: helpComponent })
            const button = findChild(view, "sidebar-shortcut-help")
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryVerify(() => view.shortcutHelpPopup.opened, 2000)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !view.isShortcutHelpPresented, 2000)
            tryVerify(() => button.activeFocus, 2000)
        }

        function test_shortcutHelpButton() {
            const view = makeSidebar({ shortcutHelp: helpComponent })
            const asked = createTemporaryObject(spyComponent, root, { target: view, signalName: "shortcutHelpOpenRequested" })
            mouseClick(findChild(view, "sidebar-shortcut-help"))
            compare(asked.count, 1)
            verify(view.isShortcutHelpPresented)
            tryVerify(() => view.shortcutHelpPopup.opened, 2000)
            verify(findChild(view.shortcutHelpPopup.contentItem, "shortcutHelpContent") || view.shortcutHelpPopup.contentItem.item)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !view.isShortcutHelpPresented, 2000)
        }
    }

    TestCase {
        name: "JobsPelloraToggle"
        when: windowShown

        function test_segments() {
            const view = createTemporaryObject(sidebarComponent, root, { viewModel: testWorld.makeSidebarViewModel() })
            waitForRendering(view) // the segments laid out side by side
            const model = view.viewModel
            const jobs = findChild(view, "jobs-pellora-toggle-jobs")
            const assistant = findChild(view, "jobs-pellora-toggle-pellora")
            verify(jobs.isActive && !assistant.isActive)
            verify(Qt.colorEqual(jobs.background.color, Theme.withOpacity(Theme.accent, 0.15)))
            verify(Qt.colorEqual(assistant.background.color, "transparent"))
            const changes = createTemporaryObject(spyComponent, root, { target: model, signalName: "modeChanged" })
            mouseClick(jobs) // the active one: nothing is written
            compare(changes.count, 0)
            mouseClick(assistant)
            compare(model.mode, "pellora")
            compare(changes.count, 1)
            verify(assistant.isActive && !jobs.isActive)
            verify(Qt.colorEqual(assistant.background.color, Theme.agentAccentTint))
            verify(Qt.colorEqual(assistant.background.border.color, Theme.agentAccentRing))
            compare(assistant.Accessible.checked, true)
            compare(jobs.Accessible.checked, false)
            model.mode = "jobs" // from elsewhere (the co-pilot shortcut)
            verify(jobs.isActive)
        }
    }

    TestCase {
        name: "CountBadge"
        when: windowShown

        function makeBadge(props) {
            const badge = createTemporaryObject(badgeComponent, root, props)
            verify(badge)
            return badge
        }

        function test_digits_data() {
            return [ { tag: "zero", count: 0, text: "0" }, { tag: "large", count: 12345, text: "12345" } ]
        }
        function test_digits(data) {
            const badge = makeBadge({ countState: "exact", count: data.count })
            compare(findChild(badge, "digits").text, data.text)
            verify(!findChild(badge, "placeholder").visible)
        }

        function test_placeholderBreathes_data() {
            return [
                { tag: "loading", state: "loading", reduceMotion: false, breathes: true },
                { tag: "unavailable", state: "unavailable", reduceMotion: false, breathes: true },
                { tag: "reduced motion", state: "loading", reduceMotion: true, breathes: false }
            ]
        }
        function test_placeholderBreathes(data) {
            const badge = makeBadge({ countState: data.state, reduceMotion: data.reduceMotion, appearsActive: true })
            verify(findChild(badge, "placeholder").visible)
            compare(findChild(badge, "breathing").running, data.breathes)
        }

        function test_pulse() {
            const badge = makeBadge({ countState: "exact", count: 3, pulseNonce: 2, reduceMotion: false })
            verify(!badge.bump && !badge.flash) // first appearance never pulses
            badge.pulseNonce = 3
            verify(badge.bump && badge.flash)
            verify(findChild(badge, "pulseTail").running)
            compare(findChild(badge, "pulseTail").interval, 280)
            badge.pulseNonce = 0
            findChild(badge, "pulseTail").stop()
            badge.bump = false
            badge.flash = false
            badge.pulseNonce = 0
            verify(!badge.bump)
        }

        function test_countChangeRolls_data() {
            return [
                { tag: "motion", reduceMotion: false, from: "exact", to: "exact", rolls: true },
                { tag: "from loading", reduceMotion: false, from: "loading", to: "exact", rolls: true },
                { tag: "to loading", reduceMotion: false, from: "exact", to: "loading", rolls: false },
                { tag: "reduced motion", reduceMotion: true, from: "exact", to: "exact", rolls: false }
            ]
        }
        function test_countChangeRolls(data) {
            const badge = makeBadge({ countState: data.from, count: 3, reduceMotion: data.reduceMotion })
            const roll = findChild(badge, "rollIn")
            verify(!roll.running) // the first number shows as it is
            badge.countState = data.to
            badge.count = 4
            compare(roll.running, data.rolls)
        }

        function test_reducedMotionNeverPulses() {
            const badge = makeBadge({ countState: "exact", count: 3, reduceMotion: true })
            badge.pulseNonce = 1
            verify(!badge.bump && !badge.flash)
        }

        function test_refreshOutlineTiming() {
            const badge = makeBadge({ countState: "exact", count: 3 })
            const show = findChild(badge, "refreshShowDelay")
            const hide = findChild(badge, "refreshHideDelay")
            badge.isRefreshing = true
            verify(show.running)
            compare(show.interval, 300)
            verify(!badge.showsRefresh)
            // A reload that ends within 0.3 s never shows the outline.
            badge.isRefreshing = false
            verify(!show.running && !badge.showsRefresh && !hide.running)
            badge.isRefreshing = true
            badge.revealRefresh() // the delay elapsed
            verify(findChild(badge, "refreshOutline").active)
            badge.isRefreshing = false
            verify(hide.running) // kept for the rest of its 0.6 s
            verify(hide.interval <= 600)
            badge.concealRefresh()
            verify(!findChild(badge, "refreshOutline").active)
        }

        function test_restartedReloadKeepsOutline() {
            const badge = makeBadge({ countState: "exact", count: 3, isRefreshing: true })
            badge.revealRefresh()
            badge.isRefreshing = false
            verify(findChild(badge, "refreshHideDelay").running)
            badge.isRefreshing = true // restarts before the outline hides
            verify(!findChild(badge, "refreshHideDelay").running)
            verify(findChild(badge, "refreshShowDelay").running) // stamped again when it elapses
            verify(badge.showsRefresh)
        }

        function test_pendingCountNeverCarriesOutline() {
            const badge = makeBadge({ countState: "loading" })
            badge.revealRefresh()
            verify(badge.showsRefresh)
            verify(!findChild(badge, "refreshOutline").active)
        }

        function test_outlineArcsWrap() {
            const outline = createTemporaryObject(Qt.createComponent("qrc:/qt/qml/Pellora/sidebar/qml/CountRefreshOutline.qml"), root,
                                                  { width: 30, height: 16, isAnimating: false })
            verify(outline)
            compare(outline.head, 0.62)
            compare(outline.arcPieces(-0.2, -0.17), [[0.8, 0.83]])
            const straddling = outline.arcPieces(0.95, 1.05)
            compare(straddling.length, 2)
            compare(straddling[0][1], 1)
            fuzzyCompare(straddling[1][1], 0.05, 1e-9)
        }
    }
}

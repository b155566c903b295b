import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/KeyboardChecks.js" as KeyboardChecks

// The favourite-companies step's screen over the wizard's real step: where focus goes and
// what assistive technology is told.
Item {
    id: root
    // The step's column: 820 less the wizard's margins.
    readonly property int stepWidth: 820 - 64
    width: 900
    height: 1000

    Component {
        id: screenComponent
        OnboardingStepFavoriteCompanies { width: root.width }
    }

    // A picked company in a narrow column of chips.
    Component {
        id: chipFlowComponent
        FlowLayout {
            property alias chip: chip
            width: 300
            CompanyChip { id: chip }
        }
    }

    TestCase {
        name: "FavoriteStepScreen"
        when: windowShown

        function makeScreen(results) {
            const t = makeSearchScreen()
            testWorld.reply("POST", "/api/roleseek/companies/resolve-bulk", 200, { success: true, results: results })
            t.step.pickerMode = "paste"
            return t
        }
        // `ownStore`: the wizard works over the world's own application store
        // (testWorld.appState) rather than the process's; `companies`: the service's
        // companies, the step's suggestions (none unless given).
        function makeSearchScreen(ownStore, companies) {
            testWorld.resetAuthService()
            if (ownStore === true)
                testWorld.resetShell({})
            testWorld.reply("GET", "/api/roleseek/companies", 200, { success: true, companies: companies || [] })
            testWorld.reply("GET", "/api/roleseek/companies/favorites", 200, { success: true, companies: [] })
            const wizard = testWorld.makeOnboardingWizard()
            const screen = createTemporaryObject(screenComponent, root, { wizard: wizard })
            verify(screen)
            const step = wizard.favoriteCompaniesStep
            tryVerify(() => !step.isLoading, 5000)
            return { screen: screen, step: step }
        }
        // What the announcement element says to assistive technology, one entry per
        // telling; the emptied name before a repeat says nothing and is left out.
        function listenTo(announcer) {
            const spoken = []
            const hear = () => { if (announcer.Accessible.name !== "") spoken.push(announcer.Accessible.name) }
            announcer.Accessible.nameChanged.connect(hear)
            return spoken
        }
        function type(text) {
            for (const character of text)
                keyClick(character)
        }
        function review(t, text) {
            t.step.pastedCompanies = text
            t.step.performPrimaryAction()
            tryVerify(() => !t.step.isResolvingBulk, 5000)
        }

        // A request sent, its sheet closed with Escape and opened again before the answer: the
        // first request's success still counts, once, with its confirmation.
        function test_aRequestAnsweredAfterTheSheetReopenedStillCounts() {
            const t = makeSearchScreen(true)
            testWorld.reply("GET", "/api/roleseek/companies/search", 200, {
                success: true, companies: [],
                resolution: { kind: "missing", engine: "deterministic_sql", strategy: "none" },
                request: { available: true, company_name: "Strapless", endpoint: "/api/roleseek/companies/request" } })
            testWorld.replyHeld("POST", "/api/roleseek/companies/request", 200, { success: true }, "request")
            findChild(t.screen, "onboarding.company-search").forceActiveFocus()
            type("strapless")
            testWorld.advanceClock(0.25)
            const panel = findChild(t.screen, "onboarding.companies.resolution")
            tryVerify(() => panel.visible, 5000)
            const requestButton = findChild(panel, "companies.search.request")
            tryVerify(() => requestButton.enabledNow, 5000)
            waitForItemPolished(t.screen)
            const sheet = t.screen.requestSheet
            mouseClick(requestButton)
            tryVerify(() => sheet.opened)
            compare(sheet.form.companyName, "Strapless")
            sheet.form.submit()
            tryVerify(() => testWorld.requestCount("POST", "/api/roleseek/companies/request") === 1, 5000)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible)
            mouseClick(requestButton)
            tryVerify(() => sheet.opened)

            testWorld.release("request")
            tryVerify(() => t.step.requestWasSubmitted, 5000)
            compare(t.step.bulkSuccessMessage, "Request sent for Strapless.")
            compare(findChild(t.screen, "onboarding.companies.bulk.success").text, "Request sent for Strapless.")
            compare(testWorld.appState.onboardingDreamCompanyNames, ["Strapless"])
            tryVerify(() => !requestButton.enabledNow)
            verify(testWorld.settle())
            compare(testWorld.requestCount("POST", "/api/roleseek/companies/request"), 1)
        }

        // The rows of a review take focus when they appear, and again for the next review
        // once focus had moved on; the announcement sits on an element assistive
        // technology can see.
        // A name wider than the column is cut short; the remove button stays in the chip,
        // picked or pending, and the chip in the column.
        function test_aLongCompanyNameLeavesTheRemoveButtonInReach_data() {
            return [{ tag: "picked", pending: false }, { tag: "pending", pending: true }]
        }
        function test_aLongCompanyNameLeavesTheRemoveButtonInReach(data) {
            const name = "Northwind Traders International Holdings and Subsidiaries ".repeat(3).trim()
            const flow = createTemporaryObject(chipFlowComponent, root)
            flow.chip.company = { id: 7, name: name }
            flow.chip.pending = data.pending
            const chip = flow.chip
            // The chip measures its name, then the flow lays it out again, on later turns.
            tryVerify(() => chip.implicitWidth > flow.width && Math.abs(chip.width - flow.width) < 0.5)
            const remove = findChild(chip, (data.pending ? "onboarding.companies.pending.remove." : "onboarding.companies.selected.remove.") + 7)
            verify(remove)
            const box = remove.mapToItem(chip, 0, 0, remove.width, remove.height)
            verify(box.x >= 0 && box.x + box.width <= chip.width, JSON.stringify(box) + " in " + chip.width)
            verify(chip.x + chip.width <= flow.width + 0.5, chip.width)
            let removed = 0
            chip.remove.connect(() => ++removed)
            mouseClick(remove)
            compare(removed, 1)
        }

        // A suggested company's name of many lines, as the service may send it, or an
        // absurd valuation keeps the card's texts and its Add pill inside the card, at the
        // step's width: the name and the badge are cut short on one line.
        function test_aSuggestedCompanyKeepsItsCardTidy_data() {
            return [
                { tag: "name of many lines", company: { id: 51, total_job_count: 1234,
                  name: "Northwind Traders\nInternational\nHoldings and Subsidiaries\nGroup" } },
                { tag: "absurd valuation", company: { id: 52, name: "Wide World Importers", total_job_count: 3,
                  funding_series: "Series B", valuation_millions: 1e30 } }
            ]
        }
        function test_aSuggestedCompanyKeepsItsCardTidy(data) {
            const t = makeSearchScreen(false, [data.company])
            t.screen.width = root.stepWidth
            // The suggestions' list makes its cards on a later turn (under load, a few later).
            let card = null
            tryVerify(() => (card = findChild(t.screen, "onboarding.company-card." + data.company.id)) !== null)
            waitForRendering(t.screen)
            // Every shown text, as far as it paints.
            const texts = []
            const collect = item => {
                if (!item.visible)
                    return
                if (item instanceof Text)
                    texts.push(item)
                for (let i = 0; i < item.children.length; ++i)
                    collect(item.children[i])
            }
            collect(card)
            verify(texts.length >= 3, texts.length)
            const pill = findChild(card, "onboarding.company-pill")
            for (const item of texts.concat([pill])) {
                const box = item.mapToItem(card, 0, 0, Math.max(item.width, item.contentWidth || 0),
                                           Math.max(item.height, item.contentHeight || 0))
                verify(box.x >= 0 && box.y >= 0 && box.x + box.width <= card.width + 0.5
                       && box.y + box.height <= card.height + 0.5,
                       JSON.stringify(item.text || "pill") + " " + JSON.stringify(box) + " in " + card.width + " x " + card.height)
            }
        }

        // A suggested company's card reached by Tab shows the keys' ring, in the keys'
        // colour as on every control (not a faint border); a click on it shows none.
        function test_aCompanyCardShowsTheRingAfterTab() {
            const t = makeSearchScreen(false, [{ id: 53, name: "Nimbus", total_job_count: 4 }])
            let card = null
            tryVerify(() => (card = findChild(t.screen, "onboarding.company-card.53")) !== null)
            waitForRendering(t.screen)
            KeyboardChecks.verifyTabReachesWithARing(this, card, card)
            const edge = card.mapToItem(null, card.width / 2, 1)
            const pixel = KeyboardChecks.grabWindow(this, card).pixel(Math.floor(edge.x), Math.floor(edge.y))
            verify(Qt.colorEqual(pixel, Theme.keyboardFocus), "the ring is drawn in " + pixel)
        }

        function test_reviewTakesFocusAndIsAnnounced() {
            const t = makeScreen([{ input_index: 0, input: "Nimbus", kind: "missing", strategy: "name" }])
            review(t, "Nimbus")
            const grid = findChild(t.screen, "onboarding.companies.bulk.review")
            tryVerify(() => grid.visible && grid.activeFocus, 5000)
            const announcer = findChild(t.screen, "onboarding.companies.announcement")
            verify(announcer.visible)
            verify(announcer.width > 0 && announcer.height > 0)
            compare(announcer.Accessible.name, "Company review ready with 1 row")
            compare(announcer.Accessible.role, Accessible.Notification)

            findChild(t.screen, "onboarding.companies.bulk.text").forceActiveFocus()
            verify(!grid.activeFocus)
            review(t, "Nimbus ")
            tryVerify(() => grid.visible && grid.activeFocus, 5000)
        }

        // The keys leave the pasted list as any field: Tab goes on to Review and Shift+Tab
        // comes back, with no tab typed into the names.
        function test_theKeysLeaveThePastedList() {
            const t = makeScreen([{ input_index: 0, input: "Nimbus", kind: "missing", strategy: "name" }])
            t.step.pastedCompanies = "Nimbus"
            let button = null
            tryVerify(() => (button = findChild(t.screen, "onboarding.favorite-companies.continue")) && button.enabled)
            const area = findChild(t.screen, "onboarding.companies.bulk.text")
            area.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(button.activeFocus, "Tab from the list reaches Review")
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            verify(area.activeFocus, "Shift+Tab from Review comes back to the list")
            keyClick(Qt.Key_Backtab)
            verify(!area.activeFocus, "Backtab leaves the list")
            compare(t.step.pastedCompanies, "Nimbus")
        }

        // Review pressed, the review takes the keys: with the keyboard's ring around it when a
        // key pressed Review, without one after a click.
        function test_theReviewShowsTheRingAfterAKey_data() {
            return [{ tag: "Space on Review", byKeys: true }, { tag: "a click on Review", byKeys: false }]
        }
        function test_theReviewShowsTheRingAfterAKey(data) {
            const t = makeScreen([{ input_index: 0, input: "Nimbus", kind: "missing", strategy: "name" }])
            t.step.pastedCompanies = "Nimbus"
            let button = null
            tryVerify(() => (button = findChild(t.screen, "onboarding.favorite-companies.continue")) && button.enabled)
            waitForItemPolished(t.screen)
            if (data.byKeys) {
                button.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Space)
            } else {
                mouseClick(button)
            }
            const grid = findChild(t.screen, "onboarding.companies.bulk.review")
            tryVerify(() => grid.visible && grid.activeFocus, 5000)
            compare(KeyboardChecks.ringShows(this, grid), data.byKeys)
        }

        // The same words again are spoken again: a second review with as many rows is
        // heard as well as the first.
        function test_aRepeatedAnnouncementIsSpokenAgain() {
            const t = makeScreen([{ input_index: 0, input: "Nimbus", kind: "missing", strategy: "name" }])
            const spoken = listenTo(findChild(t.screen, "onboarding.companies.announcement"))
            review(t, "Nimbus")
            review(t, "Nimbus ")
            compare(spoken, ["Company review ready with 1 row", "Company review ready with 1 row"])
        }

        // A search that names no company tells assistive technology of the panel, once;
        // the keyboard stays in the field, so the next key still reaches it, and the panel
        // coming back into view after a mode switch takes nothing.
        function test_aMissingCompanyIsToldWhileTypingGoesOn() {
            const t = makeSearchScreen()
            testWorld.reply("GET", "/api/roleseek/companies/search", 200, {
                success: true, companies: [],
                resolution: { kind: "missing", engine: "deterministic_sql", strategy: "none" },
                request: { available: true, company_name: "", endpoint: "/x" } })
            const announcer = findChild(t.screen, "onboarding.companies.announcement")
            const spoken = listenTo(announcer)
            const field = findChild(t.screen, "onboarding.company-search")
            const panel = findChild(t.screen, "onboarding.companies.resolution")
            field.forceActiveFocus()
            type("strip")
            testWorld.advanceClock(0.25)
            tryVerify(() => panel.visible, 5000)
            verify(field.activeFocus)
            compare(panel.Accessible.role, Accessible.Grouping)
            compare(panel.Accessible.name, "Pellora doesn’t monitor strip yet")
            compare(spoken, ["Pellora doesn’t monitor strip yet"])
            type("e")
            compare(field.text, "stripe")
            compare(t.step.searchText, "stripe")
            tryVerify(() => !t.step.missingSearchFocused, 5000)

            t.step.pickerMode = "paste"
            t.step.pickerMode = "search"
            verify(panel.visible)
            wait(0)
            verify(!panel.activeFocus)
            compare(spoken, ["Pellora doesn’t monitor strip yet"])

            // The next search that misses is told in its turn.
            testWorld.advanceClock(0.25)
            tryCompare(t.step, "isSearching", false, 5000)
            tryVerify(() => spoken.length === 2, 5000)
            compare(spoken[1], "Pellora doesn’t monitor stripe yet")
        }
    }
}

import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/KeyboardChecks.js" as KeyboardChecks
import "../../harness/TabWalk.js" as TabWalk

// The wizard's container over the real wizard view model: the keys of its footer, and a
// step left and come back to before the page transition is over.
Item {
    id: root
    width: 1040
    height: 800

    Component {
        id: containerComponent
        OnboardingContainerView { anchors.fill: parent }
    }
    // As in the app's windows: Return presses the focused button.
    PressKeys { window: root.Window.window }

    TestCase {
        name: "OnboardingContainer"
        when: windowShown

        // On the second step, with a choice made there so that Continue is enabled too.
        // `withStore`: over a store of its own whose completion goes to the loopback backend.
        function secondStep(withStore) {
            testWorld.resetAuthService()
            if (withStore)
                testWorld.resetShell({})
            const wizard = testWorld.makeOnboardingWizard()
            const view = createTemporaryObject(containerComponent, root, { wizard: wizard })
            verify(view)
            // The account's gates never load here: the gate gives way to the form flow.
            testWorld.advanceClock(10)
            tryVerify(() => !wizard.showsFlagGate && wizard.displayedStep === "roles", 5000)
            wizard.toggleJobFunction(wizard.roleFamilies()[0].raw)
            wizard.goForward()
            tryVerify(() => wizard.position === 1 && wizard.showsBackButton, 5000)
            tryVerify(() => wizard.canContinue, 5000)
            return { wizard: wizard, view: view }
        }

        // On `name`, walked to through the form flow, with the pages at rest. No favourite
        // companies and no stored resume. `row` may hold a load at the server from the
        // step's first visit on (`heldOnArrival`), may sign in an account whose server asks
        // the experience question (`asksExperience`) and may set up more answers (`arrange`).
        function onStep(name, row) {
            const t = secondStep(true)
            testWorld.reply("GET", "/api/roleseek/companies/favorites", 200, { success: true, companies: [] })
            testWorld.reply("GET", "/api/roleseek/resumes", 200, { success: true, resumes: [] })
            if (row && row.arrange)
                row.arrange()
            if (row && row.asksExperience)
                signInAskingExperience()
            if (row && row.heldOnArrival)
                holdLoad(row)
            while (t.wizard.displayedStep !== name) {
                const before = t.wizard.displayedStep
                t.wizard.goForward()
                tryVerify(() => t.wizard.displayedStep !== before, 5000)
            }
            pagesAtRest(t.view)
            return t
        }

        // The row's load answers only once the test releases it.
        function holdLoad(row) {
            testWorld.replyHeld("GET", row.heldLoad, 200, row.heldBody || { success: true, jobs: [] }, "load")
        }

        // Signs in account 7, whose server asks the experience question of a full-time search
        // and holds an analysed resume.
        function signInAskingExperience() {
            const preferences = { wantsPM: false, wantsStrategyOps: false, wantsPartnerships: false,
                                  locationFilter: "us", needsSponsorship: false, jobModality: "full_time" }
            testWorld.reply("GET", "/api/roleseek/me", 200, { success: true, user: {
                id: 7, email: "maya.chen@example.com", preferences: preferences,
                subscription: { status: "active" }, onboardingCompleted: false,
                candidateExperienceFilterAvailable: true } })
            testWorld.signIn(7)
            tryVerify(() => testWorld.authService.isAuthenticated, 5000)
            testWorld.accountCatchUp.startTrackedAuthenticatedCatchUp(false)
            tryVerify(() => testWorld.appState.candidateExperienceFilterAvailable, 5000)
            // The stored resume's analysis, read once the resume is ready: seven years.
            testWorld.reply("GET", "/api/roleseek/resume/insights", 200, { success: true, insights: {
                structured: { total_years_experience: 7 },
                score_stats: { total_scored: 0, strong_matches: 0, partial_matches: 0, weak_matches: 0 },
                top_jobs: [], skill_gaps: [] } })
        }

        // The transitions are over and the pages they replaced are gone (a replaced page is
        // deleted once every transition has ended, on the next turn of the event loop).
        function pagesAtRest(view) {
            const stack = findChild(view, "onboarding.container.content")
            tryVerify(() => !stack.busy, 5000)
            wait(0)
        }

        // Tab walks every card of the first two steps and the footer's buttons, each with its
        // ring (a chosen card's too) and scrolled into view at the smallest window's height:
        // Continue is reached as soon as a choice makes it look enabled.
        function test_tabWalk_data() {
            return [ { tag: "roles", step: 0, cards: 14 }, { tag: "second step", step: 1 } ]
        }
        function test_tabWalk(data) {
            const t = secondStep()
            if (data.step === 0) {
                t.wizard.goBack()
                tryVerify(() => t.wizard.displayedStep === "roles" && t.wizard.canContinue, 5000)
            }
            pagesAtRest(t.view)
            t.view.anchors.fill = undefined
            t.view.width = 900
            t.view.height = 560
            waitForItemPolished(t.view)
            const stops = TabWalk.verifyWalk(this, t.view, null)
            const names = TabWalk.names(stops)
            verify(names.indexOf("onboarding.container.continue") >= 0, names)
            compare(names.indexOf("onboarding.container.back") >= 0, data.step > 0)
            if (data.cards)
                compare(names.filter(name => name.startsWith("onboarding.roles.")).length, data.cards)
        }

        function test_quickReturnLeavesTheStepWorking_data() {
            return [
                { tag: "alerts", step: "pushPermission", action: "onboarding.notification.skip" },
                { tag: "resume", step: "resumeUpload", action: "onboarding.resume.continue" },
                // The new page's load waits at the server until the old page has gone.
                { tag: "hunt preview", step: "huntPreview", action: "onboarding.hunt-preview.continue",
                  heldLoad: "/api/roleseek/jobs", loaded: wizard => !wizard.huntPreview.isLoading },
                // The companies are still loading when the user goes back and forth; the
                // return's load brings one, which is starred before moving on.
                { tag: "favourite companies", step: "favoriteCompanies", action: "onboarding.favorite-companies.continue",
                  heldLoad: "/api/roleseek/companies", heldOnArrival: true,
                  heldBody: { success: true, companies: [{ id: 41, name: "Acme", total_job_count: 3 }] },
                  loaded: wizard => !wizard.favoriteCompaniesStep.isLoading,
                  pick: "onboarding.company-card.41", starred: "/api/roleseek/companies/41/favorite",
                  picked: wizard => wizard.favoriteCompaniesStep.selectedCompanies.count === 1
                                    && !wizard.favoriteCompaniesStep.isPrimaryActionBusy },
                // The resume's suggestion, read again on the return, waits at the server until
                // the old page has gone; taking it enables Finish.
                { tag: "experience", step: "experienceRange", action: "onboarding.experience.continue",
                  asksExperience: true, heldLoad: "/api/roleseek/resume", heldBody: { success: true, resume: {} },
                  loaded: wizard => wizard.experienceSuggestionText !== "",
                  pick: "onboarding.experience.resumeSuggestion", picked: wizard => wizard.experienceConfirmed },
            ]
        }
        // Back and at once forward again: the step's new page comes up while its old page is
        // still fading out, and the old page going away afterwards leaves the step working.
        function test_quickReturnLeavesTheStepWorking(data) {
            const t = onStep(data.step, data)
            const stack = findChild(t.view, "onboarding.container.content")
            if (data.heldLoad && !data.heldOnArrival)
                holdLoad(data)
            t.wizard.goBack()
            verify(t.wizard.displayedStep !== data.step)
            t.wizard.goForward()
            compare(t.wizard.displayedStep, data.step)
            verify(stack.busy, "the return came before the transitions ended")
            pagesAtRest(t.view)
            if (data.heldLoad) {
                testWorld.release("load")
                tryVerify(() => data.loaded(t.wizard), 5000, "the return's load arrived")
            }

            compare(stack.currentItem.stepName, data.step)
            if (data.pick) {
                if (data.starred)
                    testWorld.reply("POST", data.starred, 200, { success: true, is_favorite: true })
                pressByKeyboard(findChild(stack.currentItem, data.pick))
                tryVerify(() => data.picked(t.wizard), 5000, "the pick took")
                if (data.starred)
                    compare(testWorld.requestCount("POST", data.starred), 1)
            }
            const action = findChild(stack.currentItem, data.action)
            verify(action && action.visible && action.enabled)
            // The last step's button (the resume's, or the experience's when it is asked)
            // finishes, and the completion waits here.
            testWorld.replyHeld("PUT", "/api/roleseek/preferences", 200, { success: true }, "completion")
            const position = t.wizard.position
            pressByKeyboard(action)
            tryVerify(() => t.wizard.position > position || t.wizard.isSaving, 5000, "the step's button moved on")
            testWorld.release("completion")
            tryVerify(() => !t.wizard.isSaving, 5000)
        }

        // The favourites step with a dozen suggestions, loaded and at rest.
        function favouritesStep() {
            const companies = []
            for (let id = 1; id <= 12; ++id)
                companies.push({ id: 100 + id, name: "Company " + id, total_job_count: id })
            const t = onStep("favoriteCompanies", { arrange: () => testWorld.reply("GET", "/api/roleseek/companies", 200,
                                                                                    { success: true, companies: companies }) })
            tryVerify(() => !t.wizard.favoriteCompaniesStep.isLoading, 5000)
            t.page = findChild(t.view, "onboarding.container.content").currentItem
            // The cards are made as the page is next laid out after the load.
            tryVerify(() => findChild(t.page, "onboarding.company-card.112") !== null, 5000, "the last card is made")
            waitForItemPolished(t.page)
            return t
        }

        // The keys start on what the step shows first, the search field, in view with its
        // ring; the step's continue button lies below the fold.
        function test_favouritesStartOnTheSearch() {
            const t = favouritesStep()
            const search = findChild(t.page, "onboarding.company-search")
            tryVerify(() => search.activeFocus, 5000)
            compare(t.page.contentY, 0)
            verify(TabWalk.inView(search))
            const sink = Qt.createQmlObject("import QtQuick; Item {}", root, "FocusSink")
            verify(TabWalk.showsFocus(this, search, search.parent.parent, sink))
            verify(!TabWalk.inView(findChild(t.page, "onboarding.favorite-companies.continue")))
        }

        // A card the page's foot cuts, picked by a click or by Space: the card stays where it
        // is on screen while the write is on its way and after it (the page does not scroll
        // to it, nor to the page when the disabled card hands the keys on, and it follows the
        // chip added above), so the next click lands where the user aims.
        function test_pickingACardLeavesThePageStill_data() {
            return [{ tag: "click", byKeys: false }, { tag: "Space", byKeys: true }]
        }
        function test_pickingACardLeavesThePageStill(data) {
            const t = favouritesStep()
            // A card whose middle lies below the page's foot when the page is at its top.
            // The grid makes its cards as its layout reaches them, which a loaded machine may
            // not have done yet for the last ones.
            const grid = findChild(t.page, "onboarding.companies.grid")
            const cutCard = () => {
                for (let i = 0; i < grid.count; ++i) {
                    const made = grid.itemAtIndex(i)
                    const candidate = made ? made.children[0] : null
                    if (candidate && candidate.mapToItem(t.page.contentItem, 0, candidate.height / 2).y > t.page.height + 4)
                        return candidate
                }
                return null
            }
            let card = null
            tryVerify(() => (card = cutCard()) !== null, 5000, "a card the page's foot cuts")
            const id = card.objectName.split(".").pop()
            testWorld.replyHeld("POST", "/api/roleseek/companies/" + id + "/favorite", 200,
                                { success: true, is_favorite: true }, "favourite")
            if (data.byKeys)
                card.forceActiveFocus(Qt.TabFocusReason)
            // The card's upper half above the page's foot.
            const top = card.mapToItem(t.page.contentItem, 0, 0).y
            t.page.contentY = top + card.height / 2 - t.page.height
            const resting = t.page.contentY
            verify(resting > 0)
            const onScreen = () => card.mapToItem(null, 0, 0).y
            const where = onScreen()
            if (data.byKeys)
                keyClick(Qt.Key_Space)
            else
                mouseClick(card, card.width / 2, card.height / 4)
            tryVerify(() => card.isUpdating, 5000)
            // The page moved only as far as the picked company's chip pushed the cards down
            // (the chips, taller, take the hint's place above them): the card has not moved.
            tryVerify(() => t.page.contentY > resting, 5000)
            compare(onScreen(), where)
            const followed = t.page.contentY
            verify(followed - resting < card.height)
            testWorld.release("favourite")
            tryVerify(() => !card.isUpdating && card.isSelected, 5000)
            waitForItemPolished(t.page)
            compare(t.page.contentY, followed)
            compare(onScreen(), where)
            compare(card.activeFocus, true)
        }

        // Tab from the search down the cards to the continue button: each stop scrolled
        // into view as the keys reach it.
        function test_tabDownTheFavouritesKeepsEachStopInView() {
            const t = favouritesStep()
            const search = findChild(t.page, "onboarding.company-search")
            tryVerify(() => search.activeFocus, 5000)
            const stops = TabWalk.walk(this, t.page, search)
            const names = TabWalk.names(stops)
            const continueAt = names.indexOf("onboarding.favorite-companies.continue")
            verify(continueAt > 0, names)
            for (let i = 0; i <= continueAt; ++i)
                verify(stops[i].inView, names[i] + " is in view")
            verify(t.page.contentY > 0)
        }

        // The step's text item reading `words`, found under `item`.
        function textReading(item, words) {
            if (item.text === words && item.font !== undefined)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = textReading(item.children[i], words)
                if (found)
                    return found
            }
            return null
        }
        function previewJob(id) {
            return { id: id, title: "Senior Product Manager, Platform and Growth " + id, company_name: "Company " + id,
                     company_id: 100 + id, posted_at: "2026-03-0" + id + "T15:00:00Z", location: "New York, NY",
                     match_score: 80 + id }
        }

        // Steps 5 to 7 by Return and Tab, in a window whose preview outgrows it once its
        // jobs are in: each step opens with its title in view, and whatever holds the keys is
        // in view, also after the preview's cards have pushed its Continue down.
        function test_laterStepsByKeysKeepTheTitleAndTheKeysInView() {
            const t = favouritesStep()
            t.view.anchors.fill = undefined
            t.view.width = 1040
            t.view.height = 690
            // Three favourites, so that the preview has a lane of their jobs.
            for (let id = 101; id <= 103; ++id) {
                testWorld.reply("POST", "/api/roleseek/companies/" + id + "/favorite", 200, { success: true, is_favorite: true })
                pressByKeyboard(findChild(t.page, "onboarding.company-card." + id))
                tryVerify(() => t.wizard.favoriteCompaniesStep.selectedCompanies.count === id - 100
                                && !t.wizard.favoriteCompaniesStep.isPrimaryActionBusy, 5000)
            }
            testWorld.replyHeld("GET", "/api/roleseek/jobs", 200,
                                { success: true, jobs: [1, 2, 3, 4, 5, 6].map(previewJob) }, "preview")
            const stack = findChild(t.view, "onboarding.container.content")
            const stepPage = () => stack.currentItem
            const favouritesContinue = findChild(t.page, "onboarding.favorite-companies.continue")
            favouritesContinue.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => TabWalk.inView(favouritesContinue), 1000)
            keyClick(Qt.Key_Return)

            tryVerify(() => t.wizard.displayedStep === "huntPreview", 5000)
            pagesAtRest(t.view)
            const previewContinue = findChild(stepPage(), "onboarding.hunt-preview.continue")
            tryVerify(() => previewContinue.activeFocus, 5000)
            waitForItemPolished(stepPage())
            verify(TabWalk.inView(textReading(stepPage(), "Your job hunt is ready")), "the preview's title as it opens")
            verify(TabWalk.inView(previewContinue), "the preview's Continue as it takes the keys")
            testWorld.release("preview")
            tryVerify(() => !t.wizard.huntPreview.isLoading, 5000)
            tryVerify(() => findChild(stepPage(), "hunt-preview.job.6"), 5000)
            // The cards push the page's height out as their layouts run, a frame or more after
            // they are made on a loaded machine.
            tryVerify(() => stepPage().contentHeight > stepPage().height, 5000, "the cards outgrow the page")
            tryVerify(() => TabWalk.inView(previewContinue), 1000, "the preview's Continue once the cards are in")
            verify(KeyboardChecks.ringShows(this, previewContinue))
            keyClick(Qt.Key_Return)

            tryVerify(() => t.wizard.displayedStep === "pushPermission", 5000)
            pagesAtRest(t.view)
            const alerts = stepPage()
            tryVerify(() => alerts.Window.window.activeFocusItem && TabWalk.inView(alerts.Window.window.activeFocusItem)
                            && findChild(alerts, "onboarding.notification.step"), 5000)
            waitForItemPolished(alerts)
            verify(alerts.contentHeight > alerts.height, "the alerts step outgrows the page")
            verify(TabWalk.inView(textReading(alerts, "Choose your alerts")), "the alerts step's title as it opens")
            const subtitle = findChild(findChild(alerts, "onboarding.notification.step"), "subtitle")
            verify(subtitle.text.indexOf("This computer shows no job alerts") >= 0)
            verify(TabWalk.inView(subtitle), "what the step says of this computer, as it opens")
            const first = alerts.Window.window.activeFocusItem
            verify(KeyboardChecks.ringShows(this, first))
            const stops = TabWalk.walk(this, alerts, null)
            const names = TabWalk.names(stops)
            const enableAt = names.indexOf("onboarding.notification.enable")
            verify(enableAt >= 0, names)
            for (let i = 0; i <= enableAt; ++i)
                verify(stops[i].inView, names[i] + " is in view")
        }

        // The favourites' small × buttons (a chip's remove, the search's clear) ring as Tab
        // reaches them, as every other control does.
        function test_theCrossButtonsRing_data() {
            return [{ tag: "a chip's remove", button: "onboarding.companies.selected.remove.101" },
                    { tag: "the search's clear", button: "onboarding.company-search.clear", search: "Comp" }]
        }
        function test_theCrossButtonsRing(data) {
            const t = favouritesStep()
            testWorld.reply("POST", "/api/roleseek/companies/101/favorite", 200, { success: true, is_favorite: true })
            pressByKeyboard(findChild(t.page, "onboarding.company-card.101"))
            tryVerify(() => t.wizard.favoriteCompaniesStep.selectedCompanies.count === 1
                            && !t.wizard.favoriteCompaniesStep.isPrimaryActionBusy, 5000)
            if (data.search) {
                testWorld.reply("GET", "/api/roleseek/companies/search", 200, { success: true, companies: [] })
                t.wizard.favoriteCompaniesStep.searchText = data.search
                testWorld.advanceClock(1)
            }
            let button = null
            tryVerify(() => (button = findChild(t.page, data.button)) && button.visible && button.enabled, 5000)
            button.forceActiveFocus(Qt.TabFocusReason)
            verify(KeyboardChecks.ringShows(this, button, button.parent))
        }

        // A company card held down by Return or Space picks its company once: one write, not
        // a pick and a drop per repeat.
        function test_aHeldKeyPicksACardOnce_data() {
            return [{ tag: "held Return", stroke: "held Return" }, { tag: "held Space", stroke: "held Space" },
                    { tag: "Shift+Return", stroke: "Shift+Return", none: true },
                    { tag: "Ctrl+Space", stroke: "Ctrl+Space", none: true }]
        }
        function test_aHeldKeyPicksACardOnce(data) {
            const t = favouritesStep()
            const favorite = "/api/roleseek/companies/101/favorite"
            testWorld.reply("POST", favorite, 200, { success: true, is_favorite: true })
            testWorld.reply("DELETE", favorite, 200, { success: true, is_favorite: false })
            const card = findChild(t.page, "onboarding.company-card.101")
            // Free again once the write of the row before has been answered.
            tryVerify(() => card && card.visible && card.enabled)
            card.forceActiveFocus(Qt.TabFocusReason)
            // Held longer than the write takes: each repeat finds the card free again.
            testWorld.strikeIn(card.Window.window, data.stroke, true)
            verify(testWorld.settle())
            compare(testWorld.requestCount("POST", favorite), data.none ? 0 : 1)
            compare(testWorld.requestCount("DELETE", favorite), 0)
            tryVerify(() => !t.wizard.favoriteCompaniesStep.isPrimaryActionBusy, 5000)
            compare(t.wizard.favoriteCompaniesStep.selectedCompanies.count, data.none ? 0 : 1)
        }

        // Return continues from a question step with the keys on no button: a plain Return
        // once, however long it is held; with a modifier, not at all.
        function test_aStepContinuesOnAPlainReturnOnly_data() {
            return [{ tag: "Return", stroke: "Return", steps: 1 }, { tag: "held Return", stroke: "held Return", steps: 1 },
                    { tag: "Shift+Return", stroke: "Shift+Return", steps: 0 },
                    { tag: "Ctrl+Return", stroke: "Ctrl+Return", steps: 0 }]
        }
        function test_aStepContinuesOnAPlainReturnOnly(data) {
            const t = secondStep()
            pagesAtRest(t.view)
            t.view.forceActiveFocus(Qt.TabFocusReason)
            testWorld.strikeIn(t.view.Window.window, data.stroke)
            if (data.steps > 0)
                tryCompare(t.wizard, "position", 2)
            verify(testWorld.settle())
            pagesAtRest(t.view)
            compare(t.wizard.position, 1 + data.steps)
        }

        // A reader hears no nameless frame around each step: the keys' control sits in the
        // step's own nodes, with no layered pane above it.
        function test_noLayeredPaneAboveTheKeys_data() {
            return [{ tag: "work authorisation", step: "workAuthorization" }, { tag: "alerts", step: "pushPermission" }]
        }
        function test_noLayeredPaneAboveTheKeys(data) {
            const t = onStep(data.step)
            const page = findChild(t.view, "onboarding.container.content").currentItem
            let focused = null
            tryVerify(() => (focused = page.Window.window.activeFocusItem) && TabWalk.isInside(focused, page), 5000)
            const panes = testWorld.accessibleAncestry(focused).filter(node => node.role === Accessible.LayeredPane)
            compare(panes.length, 0, JSON.stringify(testWorld.accessibleAncestry(focused)))
        }

        // By keyboard: a tall step's button may lie below the window's fold.
        function pressByKeyboard(button) {
            verify(button && button.visible && button.enabled)
            button.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
        }

        // Where a press leads the step to move the keys (a step shown: to its first control),
        // they land on a control showing its ring when the press was a key's, without one
        // after a click; the internships chosen keep them on their card, above the levels.
        function test_keysMovedByAStepShowTheirRing_data() {
            return [
                { tag: "location by Continue", from: "modality", to: "location", press: "onboarding.container.continue",
                  first: "onboarding.location.us", byKeys: true },
                { tag: "work authorisation by Continue", from: "location", to: "workAuthorization",
                  press: "onboarding.container.continue", first: "onboarding.workAuthorization.toggle", byKeys: true },
                { tag: "modality by Back", from: "location", to: "modality", press: "onboarding.container.back",
                  first: "onboarding.modality.full_time", byKeys: true },
                { tag: "location by a click on Continue", from: "modality", to: "location",
                  press: "onboarding.container.continue", first: "onboarding.location.us", byKeys: false },
                { tag: "Internships keeps them", from: "modality", to: "modality", press: "onboarding.modality.internship",
                  first: "onboarding.modality.internship", byKeys: true }
            ]
        }
        function test_keysMovedByAStepShowTheirRing(data) {
            const t = onStep(data.from)
            tryVerify(() => t.wizard.canContinue, 5000)
            const button = findChild(t.view, data.press)
            if (data.byKeys) {
                pressByKeyboard(button)
            } else {
                verify(button && button.visible && button.enabled)
                mouseClick(button)
            }
            tryVerify(() => t.wizard.displayedStep === data.to, 5000)
            pagesAtRest(t.view)
            let first = null
            tryVerify(() => (first = findChild(t.view, data.first)) && first.activeFocus, 5000, data.first)
            // Faded in where it unfolds.
            tryVerify(() => { for (let at = first; at; at = at.parent) { if (at.opacity < 1) return false } return true })
            compare(KeyboardChecks.ringShows(this, first), data.byKeys)
        }

        function test_returnActivatesTheFocusedButton_data() {
            return [{ tag: "Return", key: Qt.Key_Return }, { tag: "Enter", key: Qt.Key_Enter }]
        }
        // Return on the focused Back button goes back, never forward.
        function test_returnActivatesTheFocusedButton(data) {
            const t = secondStep()
            const back = findChild(t.view, "onboarding.container.back")
            verify(back.visible && back.enabled)
            back.forceActiveFocus(Qt.TabFocusReason)
            verify(back.activeFocus)
            keyClick(data.key)
            tryCompare(t.wizard, "position", 0)
            compare(t.wizard.displayedStep, "roles")
        }

        // Return on a focused card picks it, as Space does, and the step stays: the card
        // has the keys, not the step's Continue.
        function test_returnOnACardPicksIt() {
            const t = secondStep()
            t.wizard.goBack()
            tryCompare(t.wizard, "position", 0)
            pagesAtRest(t.view)
            const role = t.wizard.roleFamilies()[1].raw
            verify(t.wizard.wantedJobFunctions.indexOf(role) < 0)
            const card = findChild(t.view, "onboarding.roles." + role)
            card.forceActiveFocus(Qt.TabFocusReason)
            verify(card.activeFocus)
            keyClick(Qt.Key_Return)
            verify(t.wizard.wantedJobFunctions.indexOf(role) >= 0)
            compare(t.wizard.position, 0)
        }

        // Elsewhere on a question step Return still continues.
        function test_returnElsewhereContinues() {
            const t = secondStep()
            const step = t.wizard.displayedStep
            findChild(t.view, "onboarding.container.continue").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryVerify(() => t.wizard.position === 2 || t.wizard.displayedStep !== step, 5000)
        }
    }
}

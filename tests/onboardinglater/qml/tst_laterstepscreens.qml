import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/KeyboardChecks.js" as KeyboardChecks

Item {
    id: root
    width: 1040
    height: 900
    // As in the app's windows: Return, Enter and Space press the focused button.
    PressKeys { window: root.Window.window }

    Component {
        id: previewComponent
        OnboardingStepHuntPreview { width: root.width }
    }
    Component {
        id: alertsComponent
        OnboardingStepPushPermission { width: 760 }
    }
    Component {
        id: resumeComponent
        OnboardingStepResume { width: 640 }
    }

    TestCase {
        name: "LaterStepScreens"
        when: windowShown

        function job(id, title, company, postedAt) {
            return { id: id, title: title, company_name: company, company_id: 1, posted_at: postedAt,
                     location: "New York, NY", match_score: 0 }
        }

        function test_previewLoadsThenShowsBothLanes() {
            testWorld.resetAuthService()
            testWorld.replyHeld("GET", "/api/roleseek/jobs", 200,
                                { success: true, jobs: [job(41, "Product Manager", "Acme", "2026-03-05T15:00:00Z"),
                                                        job(42, "Growth PM", "Initech", "2026-03-04T15:00:00Z")] },
                                "jobs")
            const wizard = testWorld.makeOnboardingWizard()
            const view = createTemporaryObject(previewComponent, root, { preview: wizard.huntPreview })
            verify(view)
            verify(findChild(view, "hunt-preview.loading").visible)
            verify(findChild(view, "onboarding.hunt-preview.continue").enabled, "Continue works while loading")
            compare(findChild(view, "hunt-preview.error").visible, false)

            testWorld.release("jobs")
            tryCompare(wizard.huntPreview, "isLoading", false)
            compare(findChild(view, "hunt-preview.loading").visible, false)
            verify(findChild(view, "hunt-preview.job.41"))
            verify(findChild(view, "hunt-preview.job.42"))
            compare(findChild(view, "hunt-preview.top.empty").visible, false)
            compare(findChild(view, "hunt-preview.favorites.empty").visible, true)
            compare(findChild(view, "hunt-preview.favorites.subtitle").text,
                    "Add favorite companies later to personalize this lane.")
            compare(testWorld.requestCount("GET", "/api/roleseek/jobs"), 1)
        }

        function test_failedTopJobsShowTheBanner() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/jobs", 500, { success: false })
            const wizard = testWorld.makeOnboardingWizard()
            const view = createTemporaryObject(previewComponent, root, { preview: wizard.huntPreview })
            tryCompare(wizard.huntPreview, "isLoading", false)
            verify(findChild(view, "hunt-preview.error").visible)
            compare(findChild(view, "hunt-preview.top.subtitle").text,
                    "No live matches loaded yet. Pellora will keep watching.")
        }

        function test_alertsWaitForTheFavouriteCheck() {
            testWorld.resetAuthService()
            testWorld.replyHeld("GET", "/api/roleseek/companies/favorites", 200, { success: true, companies: [] },
                                "favorites")
            const wizard = testWorld.makeOnboardingWizard()
            wizard.favoritesDailyDigest = true
            const view = createTemporaryObject(alertsComponent, root, { alerts: wizard.alertsStep })
            verify(view)
            // The digest loaded from the wizard is on while the favourites are checked.
            verify(findChild(view, "onboarding.notification.favorites").visible)
            const favoriteOnly = findChild(view, "onboarding.notification.favoriteOnly")
            compare(favoriteOnly.enabled, false)
            compare(favoriteOnly.Accessible.name, "Favorite-only instant alerts. Checking favorite companies...")
            compare(findChild(view, "onboarding.notification.enable").enabled, false)

            testWorld.release("favorites")
            tryCompare(wizard.alertsStep, "favoriteScopeStatus", "empty")
            compare(findChild(view, "onboarding.notification.favorites").visible, false)
            verify(findChild(view, "onboarding.notification.enable").enabled)
            compare(wizard.favoritesDailyDigest, false)
        }

        function test_choosingTheDigest() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/companies/favorites", 200, { success: true, companies: [] })
            const wizard = testWorld.makeOnboardingWizard()
            const view = createTemporaryObject(alertsComponent, root, { alerts: wizard.alertsStep })
            tryCompare(wizard.alertsStep, "favoriteScopeStatus", "empty")
            const digest = findChild(view, "onboarding.notification.cadence.morningDigest")
            verify(digest)
            mouseClick(digest)
            compare(wizard.notificationFrequency, "daily_digest")
            compare(findChild(view, "onboarding.notification.enable").text, "Send a morning digest to my devices")
            compare(digest.isSelected, true)
            // By keyboard: the chosen row keeps the focus.
            const instant = findChild(view, "onboarding.notification.cadence.realtime")
            instant.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(wizard.notificationFrequency, "realtime")
            verify(instant.isSelected)
            verify(instant.activeFocus)
            compare(digest.isSelected, false)
            compare(findChild(view, "onboarding.notification.preview").visible, true)
        }

        // The resume step starts with the keys on its button: showing its ring when a key
        // brought the user to the step, without one when a click did.
        function test_theResumeStepStartsOnItsButton_data() {
            return [{ tag: "after a key", byKeys: true }, { tag: "after a click", byKeys: false }]
        }
        function test_theResumeStepStartsOnItsButton(data) {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/resumes", 200, { success: true, resumes: [] })
            const wizard = testWorld.makeOnboardingWizard()
            if (data.byKeys)
                keyClick(Qt.Key_Shift)
            else
                mouseClick(root, 2, 2)
            const view = createTemporaryObject(resumeComponent, root, { step: wizard.resumeStep })
            verify(view)
            const cta = findChild(view, "onboarding.resume.continue")
            tryVerify(() => cta.activeFocus, 5000)
            compare(KeyboardChecks.ringShows(this, cta), data.byKeys)
        }

        // A refused Replace keeps the resume and says why; Try again sends the delete again
        // and, once the resume is gone, offers the upload zone. By keyboard alone: each look
        // takes the focus over from the one it replaces.
        function test_aFailedReplaceKeepsTheResumeAndTriesAgain() {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/resumes", 200,
                            { success: true, resumes: [{ id: 8, label: "Engineering", is_default: true,
                                                         file_name: "cv.pdf", uploaded_at: "2026-11-02T15:04:00Z",
                                                         is_parsed: true, score_count: 0 }] })
            const wizard = testWorld.makeOnboardingWizard()
            const step = wizard.resumeStep
            const view = createTemporaryObject(resumeComponent, root, { step: step })
            verify(view)
            tryCompare(step, "uploadState", "success")
            const label = findChild(view, "onboarding.resume.uploadedLabel")
            compare(label.text, "Engineering")

            testWorld.reply("DELETE", "/api/roleseek/resumes/8", 409,
                            { success: false, error: "This resume is still being scored." })
            // By keyboard: the focus goes on to Try again, visibly.
            const replace = findChild(view, "onboarding.resume.replace")
            replace.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryCompare(step, "uploadState", "failure")
            const tryAgain = findChild(view, "onboarding.resume.tryAgain")
            tryCompare(tryAgain, "activeFocus", true)
            verify(tryAgain.visualFocus)
            const message = findChild(view, "onboarding.resume.failureMessage")
            verify(message.visible)
            compare(message.text, "This resume is still being scored.")
            compare(findChild(view, "onboarding.resume.uploadZone").visible, false)
            compare(step.uploadedResumeLabel, "Engineering")
            compare(testWorld.requestCount("DELETE", "/api/roleseek/resumes/8"), 1)
            // The resume is kept: the step continues with it, as it did before the Replace.
            const cta = findChild(view, "onboarding.resume.continue")
            compare(cta.text, "Continue")
            verify(cta.succeeded)

            testWorld.replyHeld("DELETE", "/api/roleseek/resumes/8", 200, { success: true }, "resume-delete")
            keyClick(Qt.Key_Return)
            tryCompare(step, "isReplacing", true)
            compare(tryAgain.enabled, false)
            keyClick(Qt.Key_Return)
            compare(step.uploadState, "failure")
            testWorld.release("resume-delete")
            tryCompare(step, "uploadState", "idle")
            const uploadZone = findChild(view, "onboarding.resume.uploadZone")
            verify(uploadZone.visible)
            tryCompare(uploadZone, "activeFocus", true)
            compare(testWorld.requestCount("DELETE", "/api/roleseek/resumes/8"), 2)
            compare(cta.text, "Skip for now")
            verify(!cta.succeeded)
        }
    }
}

import QtQuick
import QtTest
import Pellora
import Pellora.Core

// The voice step's screens over the real flow, the loopback backend and a scripted call:
// the intro's arming, the call's controls and texts, the summary review, the failure and
// its ways out, and a hidden orb that stays still.
Item {
    id: root
    // The main window at its smallest, less the wizard's margins.
    readonly property int narrowestWidth: 900 - 64
    width: 1040
    height: 900

    Component {
        id: voiceComponent
        RealtimeVoiceOnboardingView { width: root.narrowestWidth }
    }
    Component {
        id: orbComponent
        Item {
            property alias orb: orb
            width: 120
            height: 120
            VoiceOrbView { id: orb; size: 120 }
        }
    }
    SignalSpy { id: useFormSpy; signalName: "useForm" }
    SignalSpy { id: completedSpy; signalName: "completed" }

    TestCase {
        name: "VoiceScreens"
        when: windowShown

        readonly property string summaryPath: "/api/roleseek/voice-onboarding/summary"
        readonly property string preferencesPath: "/api/roleseek/preferences"
        readonly property string longHostileName: "<b>Acme</b><img src=x onerror=alert(1)>"
                                                  + "Holdings".repeat(40) + " &amp; Sons"

        function summaryReply(companies) {
            return { success: true, narrative: "You want <i>data</i> roles in the US.",
                     filters: { job_function: ["data"], location: "us" }, sponsorship_needed: true,
                     dream_companies: companies }
        }

        // A fresh flow on the loopback backend that accepts saves and closes, and its screen.
        function showVoice(microphone) {
            // The last test's screen closed its session as it went: that request must land
            // before the backend's record is cleared, or it is counted against this test.
            verify(testWorld.settle())
            testWorld.resetAuthService()
            testWorld.reply("PUT", preferencesPath, 200, { success: true })
            testWorld.reply("POST", "/api/roleseek/voice-onboarding/session-close", 200, { success: true })
            testWorld.reply("GET", "/api/roleseek/companies/search", 200, { success: true, companies: [] })
            const flow = testWorld.makeVoiceOnboardingFlow(microphone === undefined ? true : microphone)
            const view = createTemporaryObject(voiceComponent, root, { flow: flow })
            verify(view)
            useFormSpy.clear()
            useFormSpy.target = view
            completedSpy.clear()
            completedSpy.target = view
            return view
        }

        function armedStart(view) {
            testWorld.advanceClock(0.6)
            const start = findChild(view, "voice.v3.start-call")
            tryVerify(() => start.enabled)
            return start
        }

        function startCall(view) {
            mouseClick(armedStart(view))
            tryCompare(view.flow, "phase", "calling")
            tryVerify(() => findChild(view, "voice.v3.end-call") !== null)
        }

        // A call whose agent filled a role family, ended by the user, that reaches the review.
        function reachSummary(view, companies) {
            testWorld.reply("POST", summaryPath, 200, summaryReply(companies))
            startCall(view)
            testWorld.voiceCall().fillFields({ roles: ["data"] })
            testWorld.voiceCall().say("user", "I want data roles")
            wait(0)
            mouseClick(findChild(view, "voice.v3.end-call"))
            tryCompare(view.flow, "phase", "summary")
            tryVerify(() => findChild(view, "voice.v3.summary.continue") !== null)
        }

        function test_introArmsAfterSixHundredMilliseconds() {
            const view = showVoice()
            const start = findChild(view, "voice.v3.start-call")
            const form = findChild(view, "voice.v3.use-form")
            compare(start.enabled, false)
            compare(form.enabled, false)
            testWorld.advanceClock(0.599)
            wait(0)
            compare(start.enabled, false, "not yet armed a millisecond early")
            // A press before the arming does nothing, by mouse or by the flow itself.
            mouseClick(start)
            view.flow.startCallPressed()
            view.flow.useFormPressed()
            compare(view.flow.phase, "intro")
            compare(testWorld.voiceCall().starts, 0)
            compare(useFormSpy.count, 0)

            testWorld.advanceClock(0.001)
            tryCompare(start, "enabled", true)
            verify(form.enabled)
            mouseClick(start)
            tryCompare(view.flow, "phase", "calling")
            compare(testWorld.voiceCall().starts, 1)
        }

        function test_introOffersTheForm() {
            const view = showVoice()
            armedStart(view)
            const form = findChild(view, "voice.v3.use-form")
            form.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(useFormSpy.count, 1)
            compare(testWorld.voiceCall().starts, 0)
        }

        function test_callScreenControlsAndTexts() {
            const view = showVoice()
            startCall(view)
            const call = testWorld.voiceCall()
            const title = findChild(view, "voice.v3.call-title")
            const subtitle = findChild(view, "voice.v3.call-subtitle")
            const mute = findChild(view, "voice.v3.mute")
            compare(title.text, "Pellora is listening")
            compare(subtitle.text, "Answer naturally. You can end the call once Pellora has enough context.")
            compare(title.textFormat, Text.PlainText)
            compare(subtitle.textFormat, Text.PlainText)
            const orb = findChild(view, "voice.v3.call-orb")
            compare(orb.level, 0.05)
            compare(orb.Accessible.name, "Pellora is listening")

            call.setSpeaking(true)
            call.setTopic("<b>compensation</b>")
            tryCompare(title, "text", "Pellora is speaking")
            compare(subtitle.text, "Topic: <b>compensation</b>")
            compare(orb.level, 0.7)
            compare(orb.Accessible.name, "Pellora is speaking")
            // Any topic, even an empty one, replaces the hint.
            call.setTopic("")
            tryCompare(subtitle, "text", "Topic: ")

            compare(mute.text, "Mute")
            mouseClick(mute)
            compare(mute.text, "Unmute")
            compare(view.flow.isMuted, true)
            mouseClick(mute)
            compare(mute.text, "Mute")
            compare(call.micMuted, [true, false])

            // Nothing was captured: ending says so, and the call is closed once.
            mouseClick(findChild(view, "voice.v3.end-call"))
            tryCompare(view.flow, "phase", "failed")
            compare(view.flow.failureMessage,
                    "I did not catch enough context yet. Try again or tap through instead.")
            compare(call.ends, 1)
            verify(testWorld.settle())
            compare(testWorld.requestCount("POST", "/api/roleseek/voice-onboarding/session-close"), 1)
            compare(testWorld.requestCount("PUT", preferencesPath), 0)
        }

        function test_summaryReviewAndApproval() {
            const view = showVoice()
            reachSummary(view, ["Stripe", longHostileName, "stripe"])
            const narrative = findChild(view, "voice.v3.summary.narrative")
            compare(narrative.text, "You want <i>data</i> roles in the US.")
            compare(narrative.textFormat, Text.PlainText)
            compare(findChild(view, "voice.v3.summary.roles").value, "Data")
            compare(findChild(view, "voice.v3.summary.location").value, "US")
            verify(findChild(view, "voice.v3.summary.sponsorship").visible)
            compare(view.flow.summaryCompanies, ["Stripe", longHostileName])

            // The long, hostile name is plain text and stays inside its row at this width.
            const chip = findChild(view, "voice.v3.summary.company.1")
            verify(chip)
            const label = findChild(chip, "voice.v3.summary.company-name")
            compare(label.text, longHostileName)
            compare(label.textFormat, Text.PlainText)
            const row = findChild(view, "voice.v3.summary.companies")
            const chipLeft = chip.mapToItem(row, 0, 0).x
            verify(chipLeft >= 0)
            verify(chipLeft + chip.width <= row.width + 0.5, "chip " + chip.width + " in row " + row.width)
            const labelLeft = label.mapToItem(row, 0, 0).x
            verify(labelLeft >= 0)
            verify(labelLeft + label.width <= row.width + 0.5, "name " + label.width + " in row " + row.width)
            verify(row.width <= view.width)

            const savesBefore = testWorld.requestCount("PUT", preferencesPath)
            mouseClick(findChild(view, "voice.v3.summary.continue"))
            tryCompare(completedSpy, "count", 1)
            compare(completedSpy.signalArguments[0][0], true)
            compare(testWorld.requestCount("PUT", preferencesPath), savesBefore + 1)
            const body = testWorld.lastRequestBody("PUT", preferencesPath)
            compare(body.voiceOnboardingCompleted, true)
        }

        function test_failedApprovalKeepsTheReview() {
            const view = showVoice()
            reachSummary(view, ["Acme"])
            testWorld.reply("PUT", preferencesPath, 500, { success: false })
            mouseClick(findChild(view, "voice.v3.summary.continue"))
            tryCompare(view.flow, "phase", "summary")
            const error = findChild(view, "voice.v3.summary.error")
            tryCompare(error, "visible", true)
            compare(error.text, "Could not save your approved profile. Check your connection and try again.")
            compare(completedSpy.count, 0)
        }

        function test_failureScreenShowsPlainTextAndWaysOut() {
            const view = showVoice()
            startCall(view)
            const hostile = "<a href=\"https://evil.example\">Reconnect</a> & <b>retry</b>"
            testWorld.voiceCall().failWith(hostile)
            tryCompare(view.flow, "phase", "failed")
            const message = findChild(view, "voice.v3.failure")
            tryVerify(() => message !== null && message.text === hostile)
            compare(message.textFormat, Text.PlainText)
            compare(testWorld.openedUrlCount, 0)

            // A call's failure holds no answers to save again.
            compare(findChild(view, "voice.v3.retry-save").visible, false)
            // Neither way out waits for an arming.
            mouseClick(findChild(view, "voice.v3.tap-through"))
            compare(useFormSpy.count, 1)
            mouseClick(findChild(view, "voice.v3.try-again"))
            tryCompare(view.flow, "phase", "calling")
            compare(testWorld.voiceCall().starts, 2)
        }

        // A word wider than the screen (a reference from the service, with nowhere a line may
        // break) is broken across lines: the call's topic and the failure message paint inside
        // the view, the message whole.
        function test_aLongWordBreaksInsideTheView() {
            const view = showVoice()
            startCall(view)
            const word = ("VoiceSessionReference" + "0123456789abcdef".repeat(8)).slice(0, 130)
            const inside = text => {
                waitForRendering(view)
                const left = text.mapToItem(view, 0, 0).x
                verify(text.contentWidth <= text.width + 0.5, text.contentWidth + " in " + text.width)
                verify(left >= 0 && left + text.width <= view.width + 0.5, left + " + " + text.width + " in " + view.width)
            }
            testWorld.voiceCall().setTopic(word)
            const topic = findChild(view, "voice.v3.call-subtitle")
            tryCompare(topic, "text", "Topic: " + word)
            inside(topic)

            const failure = "The voice service could not be reached at " + word + ". Try again later."
            testWorld.voiceCall().failWith(failure)
            tryCompare(view.flow, "phase", "failed")
            tryVerify(() => findChild(view, "voice.v3.failure") !== null)
            const message = findChild(view, "voice.v3.failure")
            compare(message.text, failure)
            inside(message)
            verify(!message.truncated)
            verify(message.lineCount > 1)
        }

        // A finished call whose save failed offers its answers again, beside a new call.
        function test_failedSaveOffersRetrySaving() {
            const view = showVoice()
            testWorld.reply("PUT", preferencesPath, 500, { success: false })
            testWorld.reply("POST", summaryPath, 200, summaryReply(["Acme"]))
            startCall(view)
            testWorld.voiceCall().fillFields({ roles: ["data"] })
            testWorld.voiceCall().say("user", "I want data roles")
            wait(0)
            mouseClick(findChild(view, "voice.v3.end-call"))
            tryCompare(view.flow, "phase", "failed")
            tryVerify(() => findChild(view, "voice.v3.retry-save") !== null)
            const retry = findChild(view, "voice.v3.retry-save")
            verify(retry.visible)
            compare(retry.text, "Retry saving")
            verify(findChild(view, "voice.v3.try-again").visible)
            verify(view.flow.failureMessage.startsWith("Could not save the voice profile: "))
            const savesBefore = testWorld.requestCount("PUT", preferencesPath)

            testWorld.reply("PUT", preferencesPath, 200, { success: true })
            mouseClick(retry)
            tryCompare(view.flow, "phase", "summary")
            compare(testWorld.requestCount("PUT", preferencesPath), savesBefore + 1)
            compare(testWorld.voiceCall().starts, 1)
        }

        function test_microphoneFailureSaysWhatIsTrue() {
            const view = showVoice(false)
            mouseClick(armedStart(view))
            tryCompare(view.flow, "phase", "failed")
            compare(findChild(view, "voice.v3.failure").text,
                    "Voice onboarding needs a microphone. Connect one or check your sound settings, or tap through instead.")
            compare(testWorld.voiceCall().starts, 0)
        }

        // A screen that goes away ends its call and closes the session, once.
        function test_leavingTheCallEndsIt() {
            const view = showVoice()
            startCall(view)
            const flow = view.flow
            const call = testWorld.voiceCall()
            // An earlier test's call may still be closing: count only this one's.
            verify(testWorld.settle())
            const closesBefore = testWorld.requestCount("POST", "/api/roleseek/voice-onboarding/session-close")
            view.destroy()
            tryVerify(() => call.ends === 1)
            verify(testWorld.settle())
            compare(testWorld.requestCount("POST", "/api/roleseek/voice-onboarding/session-close") - closesBefore, 1)
            compare(flow.phase, "calling")
        }

        // The orb draws frames only while it can be seen: not when it or its screen is
        // hidden, and never under reduced motion.
        function test_hiddenOrbStaysStill() {
            const holder = createTemporaryObject(orbComponent, root)
            verify(holder)
            const orb = holder.orb
            // As where the scene graph runs shaders.
            orb.shaderAvailable = true
            const frames = findChild(orb, "voice.orb.frames")
            compare(orb.still, Theme.prefersReducedMotion)
            if (Theme.prefersReducedMotion)
                skip("reduced motion is on here")
            verify(orb.moving)
            verify(frames.running)
            orb.visible = false
            compare(orb.moving, false)
            compare(frames.running, false)
            orb.visible = true
            verify(frames.running)
            holder.visible = false
            compare(frames.running, false, "a hidden screen hides the orb")
            holder.visible = true
            verify(frames.running)
            orb.shaderAvailable = false
            compare(orb.still, true)
            compare(frames.running, false)
        }
    }
}

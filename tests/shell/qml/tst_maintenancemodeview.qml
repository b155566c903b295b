import QtQuick
import QtTest
import Pellora

Item {
    id: root
    width: 1200
    height: 800

    Component {
        id: viewComponent
        MaintenanceModeView { anchors.fill: parent }
    }

    TestCase {
        name: "MaintenanceModeView"
        when: windowShown

        property var pendingResolve: null
        property int checks: 0

        function init() {
            checks = 0
            pendingResolve = null
        }
        // A check that runs until the test lets it finish.
        function slowCheck() {
            checks += 1
            return new Promise(resolve => pendingResolve = resolve)
        }
        function quickCheck() {
            checks += 1
        }
        function notice(retryAfter, title, message) {
            return { code: "maintenance_mode", title: title || "", message: message || "", retryAfterSeconds: retryAfter }
        }

        function test_textsAndSchedule_data() {
            return [
                { tag: "absent", retryAfter: null, delay: 120, estimate: "" },
                { tag: "zero", retryAfter: 0, delay: 30, estimate: "" },
                { tag: "negative", retryAfter: -5, delay: 30, estimate: "" },
                { tag: "10", retryAfter: 10, delay: 30, estimate: " Estimated maintenance window: 1 min." },
                { tag: "45", retryAfter: 45, delay: 45, estimate: " Estimated maintenance window: 1 min." },
                { tag: "3541", retryAfter: 3541, delay: 900, estimate: " Estimated maintenance window: up to 1 hour." }
            ]
        }
        function test_textsAndSchedule(data) {
            const view = createTemporaryObject(viewComponent, root, { notice: notice(data.retryAfter) })
            compare(findChild(view, "retryText").text, "This app checks quietly in the background." + data.estimate)
            const timer = findChild(view, "autoRetry")
            verify(timer.running)
            compare(timer.interval, data.delay * 1000)
        }

        function test_blankServerTextShowsTheDefaults() {
            const view = createTemporaryObject(viewComponent, root, { notice: notice(null, " \n ", "\t") })
            compare(findChild(view, "title").text, "Pellora is getting a planned server upgrade")
            verify(findChild(view, "message").text.startsWith("Pellora is getting a planned server upgrade. We recently"))
            compare(findChild(view, "caption").font.capitalization, Font.AllUppercase)
        }

        function test_serverTextIsPlain() {
            const view = createTemporaryObject(viewComponent, root, { notice: notice(null, "<b>Upgrade</b>", "<i>soon</i>") })
            compare(findChild(view, "title").textFormat, Text.PlainText)
            compare(findChild(view, "title").text, "<b>Upgrade</b>")
            compare(findChild(view, "message").textFormat, Text.PlainText)
        }

        function test_manualCheckBlocksTheButtonAndSkipsAnAutomaticTurn() {
            const view = createTemporaryObject(viewComponent, root, { notice: notice(45), retry: slowCheck })
            const button = findChild(view, "checkButton")
            compare(findChild(view, "checkLabel").text, "Check now")
            mouseClick(button)
            compare(checks, 1)
            verify(view.isRetrying)
            verify(!button.enabled)
            compare(findChild(view, "checkLabel").text, "Checking")
            verify(findChild(view, "checkingIndicator").visible)

            // Another press and an automatic turn while it runs start nothing.
            view.runRetry()
            findChild(view, "autoRetry").triggered()
            compare(checks, 1)

            pendingResolve()
            tryCompare(view, "isRetrying", false)
            verify(button.enabled)
            compare(findChild(view, "checkLabel").text, "Check now")
        }

        function test_automaticCheckRunsAndSleepsAgain() {
            const view = createTemporaryObject(viewComponent, root, { notice: notice(45), retry: slowCheck })
            const timer = findChild(view, "autoRetry")
            timer.triggered()
            compare(checks, 1)
            verify(view.isRetrying)
            verify(!timer.running) // no sleep while the check runs
            pendingResolve()
            tryCompare(timer, "running", true)
            compare(timer.interval, 45000)
        }

        function test_newEstimateRestartsTheSchedule() {
            const view = createTemporaryObject(viewComponent, root, { notice: notice(45), retry: quickCheck })
            const timer = findChild(view, "autoRetry")
            view.notice = notice(600)
            verify(timer.running)
            compare(timer.interval, 600000)
            compare(view.autoRetryTaskId, "600-true")
        }

        function test_withoutAutomaticChecksTheButtonStillWorks() {
            const view = createTemporaryObject(viewComponent, root,
                                               { notice: notice(45), retry: quickCheck, autoRetryEnabled: false })
            verify(!findChild(view, "autoRetry").running)
            mouseClick(findChild(view, "checkButton"))
            compare(checks, 1)
            verify(!view.isRetrying)
        }
    }
}

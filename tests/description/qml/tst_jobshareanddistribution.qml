import QtQuick
import QtQuick.Controls
import QtTest
import Pellora
import Pellora.Core

Item {
    id: root
    width: 700
    height: 800

    // The page the button sits on in the app, so that its ring shows.
    Rectangle { anchors.fill: parent; color: Theme.bgContent }

    Component {
        id: shareComponent
        JobShareButton {}
    }
    Component {
        id: chartComponent
        JobDistributionView { width: 400 }
    }

    TestCase {
        name: "JobShareAndDistribution"
        when: windowShown

        function find(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i) {
                const hit = find(kids[i], name)
                if (hit)
                    return hit
            }
            return null
        }

        readonly property var job: ({ id: 41, title: "Payments Engineer", company: { id: 7, name: "Acme" },
                                      location: "Austin, TX", jobUrl: "https://jobs.example.com/41" })
        readonly property string token: "AbCdEfGhIjKlMnOpQrStUvWxYz012_-9"

        function test_readyLinkIsShownAndCopied() {
            const url = "https://pellora.app/j/41/" + token + "/payments-engineer"
            testWorld.reply("POST", "/api/sharing/native-links", 200, { status: "ready", url: url })
            const share = testWorld.makeJobShareViewModel(job)
            const button = createTemporaryObject(shareComponent, root, { share: share })
            find(button, "job-sharing.open").clicked()
            verify(share.presented)
            tryCompare(share, "viewState", "ready", 10000)
            compare(share.linkUrl, url)
            compare(share.companyLine, "Acme \u00B7 Austin, TX")
            share.copy(share.linkUrl)
            verify(share.copied)
            share.close()
            verify(!share.presented)
        }

        // The card shows the company's logo (its initial until a picture loads), and the
        // copy button's symbol follows its caption: a check mark once the link is copied.
        function test_theCardShowsTheLogoAndTheCopyItsCheckMark_data() {
            return [
                { tag: "ready link", status: 200, reply: { status: "ready", url: "https://pellora.app/j/41/" + token + "/payments-engineer" },
                  state: "ready", caption: "Copy link" },
                { tag: "original link", status: 500, reply: { error: "busy" }, state: "unavailable", caption: "Copy original link" }
            ]
        }
        function test_theCardShowsTheLogoAndTheCopyItsCheckMark(data) {
            testWorld.reply("POST", "/api/sharing/native-links", data.status, data.reply)
            const share = testWorld.makeJobShareViewModel(job)
            createTemporaryObject(shareComponent, root, { share: share })
            share.open()
            tryCompare(share, "viewState", data.state, 10000)
            tryVerify(() => find(Overlay.overlay, "job-sharing.logo") !== null)
            const logo = find(Overlay.overlay, "job-sharing.logo")
            verify(logo.visible)
            compare(logo.size, 48)
            compare(logo.companyName, "Acme")
            compare(String(logo.url), String(share.companyLogoUrl))
            verify(String(logo.url).length > 0)
            compare(find(logo, "placeholder").text, "A")
            compare(logo.Accessible.name, "Company logo")
            const copy = find(Overlay.overlay, "job-sharing.copy")
            const symbol = find(copy, "job-sharing.copy-symbol")
            compare(copy.text, data.caption)
            compare(symbol.name, "doc.on.doc")
            mouseClick(copy)
            tryVerify(() => share.copied)
            compare(copy.text, "Copied")
            compare(symbol.name, "checkmark")
            share.close()
        }

        function test_failureOffersRetryAndTheOriginal() {
            testWorld.reply("POST", "/api/sharing/native-links", 500, { error: "busy" })
            const share = testWorld.makeJobShareViewModel(job)
            createTemporaryObject(shareComponent, root, { share: share })
            share.open()
            tryCompare(share, "viewState", "unavailable", 10000)
            compare(share.originalUrl, "https://jobs.example.com/41")
            share.close()
        }

        // The dialog's content is made each time it opens (and let go when it closes): every
        // opening shows all of it, sized, the second as the first.
        function test_everyOpeningShowsTheWholeDialog() {
            testWorld.reply("POST", "/api/sharing/native-links", 500, { error: "busy" })
            const share = testWorld.makeJobShareViewModel(job)
            createTemporaryObject(shareComponent, root, { share: share })
            compare(find(Overlay.overlay, "job-sharing.close"), null)
            share.open()
            tryVerify(() => find(Overlay.overlay, "job-sharing.close") !== null)
            tryCompare(share, "viewState", "unavailable", 10000)
            tryVerify(() => find(Overlay.overlay, "job-sharing.retry") !== null
                            && find(Overlay.overlay, "job-sharing.retry").visible)
            const close = find(Overlay.overlay, "job-sharing.close")
            verify(close.width > 0 && close.height > 0)
            share.close()
            tryVerify(() => find(Overlay.overlay, "job-sharing.close") === null)
            share.open()
            tryVerify(() => find(Overlay.overlay, "job-sharing.retry") !== null
                            && find(Overlay.overlay, "job-sharing.retry").visible)
            share.close()
            tryCompare(share, "presented", false)
        }

        // The button shows a ring while Tab has put the keys on it, and none after a click.
        function test_theButtonShowsAKeyboardRing() {
            const share = testWorld.makeJobShareViewModel(job)
            const button = createTemporaryObject(shareComponent, root, { share: share, x: 20, y: 20 })
            const opener = find(button, "job-sharing.open")
            waitForRendering(button)
            const rest = grabImage(button)
            opener.forceActiveFocus(Qt.MouseFocusReason)
            verify(grabImage(button).equals(rest), "a click's focus draws no ring")
            opener.focus = false
            opener.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => !grabImage(button).equals(rest), 1000, "the ring shows")
        }

        function test_escapeClosesTheDialog() {
            testWorld.reply("POST", "/api/sharing/native-links", 500, { error: "busy" })
            const share = testWorld.makeJobShareViewModel(job)
            const button = createTemporaryObject(shareComponent, root, { share: share })
            mouseClick(find(button, "job-sharing.open"))
            verify(share.presented)
            tryCompare(share, "viewState", "unavailable", 10000)
            keyClick(Qt.Key_Escape)
            tryCompare(share, "presented", false)
        }

        // Opened from the keyboard, the dialog gives the keys back to its button however it
        // closes: Space opens it again.
        function test_closingGivesTheKeysBackToTheButton_data() {
            return [
                { tag: "Escape", close: "escape" },
                { tag: "its Close button", close: "close" }
            ]
        }
        function test_closingGivesTheKeysBackToTheButton(data) {
            testWorld.reply("POST", "/api/sharing/native-links", 500, { error: "busy" })
            const share = testWorld.makeJobShareViewModel(job)
            const button = createTemporaryObject(shareComponent, root, { share: share })
            const opener = find(button, "job-sharing.open")
            opener.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            verify(share.presented)
            tryCompare(share, "viewState", "unavailable", 10000)
            verify(!opener.activeFocus)
            if (data.close === "escape") {
                keyClick(Qt.Key_Escape)
            } else {
                find(Overlay.overlay, "job-sharing.close").forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Space)
            }
            tryCompare(share, "presented", false)
            tryVerify(() => opener.activeFocus)
            keyClick(Qt.Key_Space)
            verify(share.presented)
            share.close()
            tryCompare(share, "presented", false)
        }

        function test_distributionCard() {
            testWorld.reply("GET", "/api/roleseek/jobs/distribution", 200, {
                success: true,
                distribution: [
                    { company_id: 1, company_name: "Alpha", domain: "", job_count: 5, last_24h: 0, last_7d: 2 },
                    { company_id: 2, company_name: "Beta", domain: "", job_count: 9, last_24h: 3, last_7d: 3 }
                ]
            })
            const model = testWorld.makeJobDistributionViewModel()
            const card = createTemporaryObject(chartComponent, root, { model: model })
            tryVerify(() => model.hasDistribution && !model.isLoading, 10000)
            compare(model.windowTotal, 14)
            verify(find(card, "job-distribution.row.1"))
            verify(find(card, "job-distribution.row.2"))
            compare(find(card, "job-distribution.total").text, "14")
            model.selectedWindow = "last24h"
            compare(model.windowTotal, 3)
            compare(model.slices.length, 1)
            model.toggleCompany("2")
            compare(model.selectedCompanyId, "2")
            model.selectedWindow = "allTime"
            compare(model.selectedCompanyId, "")
        }

        function test_emptyDistribution() {
            testWorld.reply("GET", "/api/roleseek/jobs/distribution", 200, { success: true })
            const model = testWorld.makeJobDistributionViewModel()
            const card = createTemporaryObject(chartComponent, root, { model: model })
            tryVerify(() => !model.isLoading, 10000)
            verify(find(card, "job-distribution.empty").visible)
        }
    }
}

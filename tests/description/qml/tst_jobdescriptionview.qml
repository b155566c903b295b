import QtQuick
import QtTest
import Pellora
import Pellora.Core

Item {
    id: root
    width: 500
    height: 600

    Component {
        id: viewComponent
        JobDescriptionView { width: 480 }
    }
    Component {
        id: controllerComponent
        SponsorshipHighlightController {}
    }
    Component {
        id: unavailableComponent
        JobDescriptionUnavailableView { width: 480 }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }
    Component {
        id: documentComponent
        JobDescriptionDocument {}
    }
    Component {
        id: referenceComponent
        TextEdit { width: 448; textFormat: TextEdit.RichText; wrapMode: TextEdit.Wrap; font.family: Theme.fontFamily; font.pixelSize: 13 }
    }

    TestCase {
        name: "JobDescriptionView"
        when: windowShown

        function find(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const hit = find(item.children[i], name)
                if (hit)
                    return hit
            }
            return null
        }

        function test_evidenceIsMarkedAndAnchored() {
            const controller = createTemporaryObject(controllerComponent, root)
            const view = createTemporaryObject(viewComponent, root, {
                text: "About the team.\n\nWe will sponsor H-1B visas for this role.\n\nApply now!",
                highlight: controller
            })
            controller.configure(["We will sponsor H-1B visas for this role."], "yes")
            tryVerify(() => controller.didAttemptLocate)
            verify(controller.located)
            verify(controller.markPlaced)
            verify(view.highlightAnchorY > 0)
            verify(find(view, "job.description.sponsorshipMark"))
            controller.clear()
            tryVerify(() => controller.didAttemptLocate)
            verify(!controller.located)
            compare(view.highlightAnchorY, -1)
            verify(!find(view, "job.description.sponsorshipMark"))
        }

        function test_growsWithItsContent() {
            const view = createTemporaryObject(viewComponent, root, { text: "One line." })
            const shortHeight = view.implicitHeight
            view.text = "Line\n\n".repeat(40)
            tryVerify(() => view.implicitHeight > shortHeight + 200)
        }

        function test_provenanceCaption() {
            const view = createTemporaryObject(viewComponent, root, { text: "Text", provenanceLabel: "Recovered from the current employer listing" })
            verify(find(view, "job.description.currentListingProvenance").visible)
            view.provenanceLabel = ""
            verify(!find(view, "job.description.currentListingProvenance").visible)
        }

        function test_linksGoThroughTheGate_data() {
            return [
                { tag: "https", link: "https://jobs.example.com/apply", opened: 1 },
                { tag: "javascript", link: "javascript:alert(1)", opened: 0 },
                { tag: "file", link: "file:///etc/passwd", opened: 0 }
            ]
        }
        function test_linksGoThroughTheGate(data) {
            const view = createTemporaryObject(viewComponent, root, { text: "Apply at https://jobs.example.com/apply today" })
            const opened = createTemporaryObject(spyComponent, root, { target: view, signalName: "linkOpened" })
            const before = testWorld.openedUrlCount
            if (data.opened === 0)
                ignoreWarning("Refused to open a link that is not a plain web address")
            find(view, "job.description.text").linkActivated(data.link)
            compare(testWorld.openedUrlCount - before, data.opened)
            compare(opened.count, data.opened)
        }

        function test_hostileHtmlIsShownInert() {
            const view = createTemporaryObject(viewComponent, root, {
                text: "<p onclick=\"x()\">Hi</p><script>alert(1)</script><img src=\"https://evil.example/p.png\">",
                isHTML: true
            })
            const edit = find(view, "job.description.text")
            compare(edit.getText(0, edit.length), "Hi")
        }

        // A screen reader is handed the words of the page as shown: no markup, nothing the
        // sanitiser took out, and the whole of a long page while its later pieces still come.
        function test_aReaderHearsTheWordsOfThePage_data() {
            const longText = longPage("Reference one.", "We will sponsor H-1B visas for this role.")
            return [
                { tag: "hostile html", text: "<p onclick=\"x()\">Hi</p><script>alert(1)</script>", isHTML: true,
                  starts: "Hi", has: "Hi", hasNot: "alert" },
                { tag: "inline markup", text: "<i>Only</i> <b>inline</b> markup", isHTML: true,
                  starts: "Only inline markup", has: "inline", hasNot: "<b>" },
                { tag: "plain lines", text: "First line\nSecond line", isHTML: false,
                  starts: "First line", has: "Second line", hasNot: "<p>" },
                { tag: "long page", text: longText, isHTML: true,
                  starts: "Reference one.", has: "We will sponsor H-1B visas for this role.", hasNot: "<a " }
            ]
        }
        function test_aReaderHearsTheWordsOfThePage(data) {
            const view = createTemporaryObject(viewComponent, root, { text: data.text, isHTML: data.isHTML })
            const edit = find(view, "job.description.text")
            tryVerify(() => edit.Accessible.name.length > 0)
            const words = edit.Accessible.name.replace(/\s+/g, " ")
            verify(words.startsWith(data.starts), words.slice(0, 80))
            verify(words.indexOf(data.has) >= 0)
            verify(words.indexOf(data.hasNot) < 0)
            compare(edit.Accessible.role, Accessible.StaticText)
        }

        // Moving from job to job (and back), a reader hears the page shown, never the last one.
        function test_aReaderHearsEachNewPage() {
            const pages = ["<p>The first job's page.</p>", "<p>The second job's page.</p>", "<p>The first job's page.</p>"]
            const view = createTemporaryObject(viewComponent, root, { text: pages[0], isHTML: true })
            const edit = find(view, "job.description.text")
            for (const page of pages) {
                view.text = page
                const words = page.replace(/<[^>]+>/g, "")
                tryVerify(() => edit.Accessible.name.trim() === words, 5000, words)
            }
        }

        // The view's bindings set the text before the flag, as the detail pane does when it
        // moves to another job; the page follows both.
        function test_switchingBetweenPlainAndHtmlJobs() {
            const view = createTemporaryObject(viewComponent, root, { text: "First line\nSecond line", isHTML: false })
            const edit = find(view, "job.description.text")
            tryCompare(edit, "lineCount", 2)
            view.text = "<i>Only</i> <b>inline</b> markup"
            view.isHTML = true
            tryVerify(() => edit.getText(0, edit.length) === "Only inline markup")
            view.text = "Plain again\nwith its own lines"
            view.isHTML = false
            tryCompare(edit, "lineCount", 2)
            compare(edit.getText(0, edit.length).replace("\u2028", "\n"), "Plain again\nwith its own lines")
            // The other order: flag first.
            view.isHTML = true
            view.text = "<b>Bold</b> only"
            tryVerify(() => edit.getText(0, edit.length) === "Bold only")
        }

        // A body escaped once is shown formatted, and its sponsorship sentence is found.
        function test_escapedOnceIsFormattedAndHighlighted() {
            const controller = createTemporaryObject(controllerComponent, root)
            const view = createTemporaryObject(viewComponent, root, {
                text: "&lt;p&gt;About the team.&lt;/p&gt;&lt;p&gt;We will sponsor H-1B visas for this role.&lt;/p&gt;",
                highlight: controller
            })
            const edit = find(view, "job.description.text")
            tryVerify(() => edit.getText(0, edit.length).indexOf("About the team.") === 0)
            verify(edit.getText(0, edit.length).indexOf("<p>") < 0)
            controller.configure(["We will sponsor H-1B visas for this role."], "yes")
            tryVerify(() => controller.didAttemptLocate)
            verify(controller.located)
            // Escaped twice stays text.
            view.text = "&amp;lt;b&amp;gt;kept&amp;lt;/b&amp;gt;"
            tryVerify(() => edit.getText(0, edit.length) === "&lt;b&gt;kept&lt;/b&gt;")
        }

        // A deep table flood is flattened: it lays out with its text, and the view stays usable.
        function test_deepTablesAreFlattened() {
            const view = createTemporaryObject(viewComponent, root, {
                text: "<table><tr><td>".repeat(20) + "Deep cell" + "</td></tr></table>".repeat(20), isHTML: true
            })
            const edit = find(view, "job.description.text")
            tryVerify(() => edit.getText(0, edit.length).indexOf("Deep cell") >= 0)
            verify(edit.text.split("<table").length - 1 <= 2)
        }

        // Preformatted text wraps at the view's width: the pane has no sideways scrolling, so
        // a long line would run off its edge.
        function test_preformattedTextWraps() {
            let words = []
            for (let i = 0; i < 200; ++i)
                words.push("word" + i)
            const view = createTemporaryObject(viewComponent, root, {
                text: "<p>Run:</p><pre>" + words.join(" ") + "\n  next line</pre>", isHTML: true
            })
            const edit = find(view, "job.description.text")
            tryVerify(() => edit.getText(0, edit.length).indexOf("word199") > 0)
            verify(edit.contentWidth <= edit.width, edit.contentWidth + " wide in " + edit.width)
            verify(edit.lineCount > 10)
        }

        // A page of about 40 KB: paragraphs with links and bold, lists and a heading between
        // them, and the sponsorship sentence in the last paragraph.
        function longPage(first, evidence) {
            let page = "<p>" + first + "</p>\n"
            for (let i = 0; i < 120; ++i) {
                page += "<p>Paragraph " + i + " of the role, <b>with data</b> and <a href=\"https://jobs.example.com/" + i
                        + "\">link " + i + "</a>, working with design and engineering partners every day.</p>\n"
                if (i % 30 === 7)
                    page += "<h3>Section " + i + "</h3><ul><li><p>Point a</p><p>still point a</p></li><li>Point b</li></ul>"
            }
            return page + "<p>" + evidence + "</p>"
        }

        // The page the view lays out, in pieces, is the page a TextEdit given all of it shows.
        function pageOf(text) {
            const document = createTemporaryObject(documentComponent, root, { text: text, isHTML: true })
            return createTemporaryObject(referenceComponent, root, { text: document.html })
        }

        function test_aLongPageIsLaidOutInPiecesAsAWhole_data() {
            return [
                { tag: "sponsors", evidence: "We will sponsor H-1B visas for this role." },
                { tag: "does not sponsor", evidence: "We are unable to sponsor visas for this role." }
            ]
        }
        function test_aLongPageIsLaidOutInPiecesAsAWhole(data) {
            const controller = createTemporaryObject(controllerComponent, root)
            controller.configure([data.evidence], "yes")
            const text = longPage("Reference one.", data.evidence)
            const view = createTemporaryObject(viewComponent, root, { text: text, isHTML: true, highlight: controller })
            const edit = find(view, "job.description.text")
            // The first screenful at once, the rest over the following frames.
            verify(view.layingOut)
            verify(edit.getText(0, edit.length).startsWith("Reference one."))
            verify(edit.getText(0, edit.length).indexOf(data.evidence) < 0)
            verify(!controller.didAttemptLocate)
            tryVerify(() => !view.layingOut)
            const reference = pageOf(text)
            compare(edit.text, reference.text)
            compare(edit.lineCount, reference.lineCount)
            // Links of every piece, and the evidence in the last one, marked.
            verify(edit.text.indexOf("https://jobs.example.com/119") > 0)
            tryVerify(() => controller.didAttemptLocate)
            verify(controller.located)
            verify(controller.markPlaced)
            verify(find(view, "job.description.sponsorshipMark"))
            verify(view.highlightAnchorY > view.height / 2)
        }

        // A new job while the last one is still coming in: only the new page is shown, even
        // when both begin alike (the TextEdit's text then stays as it was).
        function test_aNewPageWhileLayingOutReplacesTheOld_data() {
            return [
                { tag: "another start", first: "Reference two." },
                { tag: "the same start", first: "Reference one." }
            ]
        }
        function test_aNewPageWhileLayingOutReplacesTheOld(data) {
            const view = createTemporaryObject(viewComponent, root, { text: longPage("Reference one.", "Old ending."), isHTML: true })
            const edit = find(view, "job.description.text")
            const next = longPage(data.first, "New ending.")
            // Switched as the first later piece comes in, with more still to come.
            let wasLayingOut = false
            const switchOnce = () => {
                edit.textChanged.disconnect(switchOnce)
                wasLayingOut = view.layingOut
                view.text = next
            }
            edit.textChanged.connect(switchOnce)
            tryVerify(() => wasLayingOut)
            tryVerify(() => !view.layingOut && edit.getText(0, edit.length).indexOf("New ending.") > 0)
            compare(edit.text, pageOf(next).text)
            verify(edit.getText(0, edit.length).indexOf("Old ending.") < 0)
            // And a short page after a long one that was fully laid out.
            view.text = "Short."
            view.isHTML = false
            tryCompare(edit, "length", 6)
            verify(!view.layingOut)
        }

        function test_unavailableCard_data() {
            return [
                { tag: "active without url", inactive: false, url: "", listing: false, roles: false },
                { tag: "inactive without url", inactive: true, url: "", listing: false, roles: true },
                { tag: "inactive with url", inactive: true, url: "https://jobs.example.com/1", listing: true, roles: true },
                { tag: "active with url", inactive: false, url: "https://jobs.example.com/1", listing: true, roles: false },
                // Addresses the link gate refuses offer no button that could only do nothing.
                { tag: "active with a script address", inactive: false, url: "javascript:alert(1)", listing: false, roles: false },
                { tag: "inactive with a file address", inactive: true, url: "file:///etc/passwd", listing: false, roles: true },
                { tag: "with a user name", inactive: false, url: "https://user@jobs.example.com/1", listing: false, roles: false }
            ]
        }
        function test_unavailableCard(data) {
            const card = createTemporaryObject(unavailableComponent, root, {
                companyName: "Tom & <Co>", isInactive: data.inactive, listingUrl: data.url
            })
            compare(find(card, "job-description-unavailable.listing").visible, data.listing)
            const roles = find(card, "job-description-unavailable.open-roles")
            compare(roles.visible, data.roles)
            compare(roles.text, "View open roles at Tom & <Co>")
            compare(roles.contentItem.textFormat, Text.PlainText)
            const reason = find(card, "job-description-unavailable.reason").text
            compare(reason, data.inactive
                    ? "This listing is no longer available, and its original description couldn\u2019t be preserved."
                    : "Tom & <Co> didn\u2019t provide a reliable description for this role.")
            verify(card.height >= 220)
        }

        function test_unavailableCardActions() {
            const card = createTemporaryObject(unavailableComponent, root, {
                companyName: "Acme", isInactive: true, listingUrl: "https://jobs.example.com/1"
            })
            const roles = createTemporaryObject(spyComponent, root, { target: card, signalName: "viewOpenRolesRequested" })
            const before = testWorld.openedUrlCount
            find(card, "job-description-unavailable.listing").clicked()
            compare(testWorld.openedUrlCount - before, 1)
            find(card, "job-description-unavailable.open-roles").clicked()
            compare(roles.count, 1)
        }
    }
}

import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/KeyboardChecks.js" as KeyboardChecks
import "../../harness/LayoutChecks.js" as LayoutChecks

// The network screen over the real model and the loopback service: its panels for each
// state, at most twelve people, a search without a match, a removal with its confirmation,
// server text that stays plain, profile links checked before they open, and long texts at
// the smallest width the detail column gets.
Item {
    id: root
    width: 640
    height: 900

    Component {
        id: screenComponent
        NetworkHomeView { anchors.fill: parent }
    }

    TestCase {
        name: "NetworkHomeView"
        when: windowShown

        readonly property string statusPath: "/api/linkedin/import/connections-vault/status"
        readonly property string peoplePath: "/api/network/people"
        readonly property string coveragePath: "/api/network/coverage"

        function init() {
            networkWorld.reset()
        }
        function cleanup() {
            root.width = 640
        }

        function person(id, name, extra) {
            return Object.assign({ id: id, name: name, source_table: "linkedin_vault" }, extra || {})
        }
        function serve(status, people, coverage) {
            networkWorld.reply("GET", statusPath, 200, status)
            networkWorld.reply("GET", peoplePath, 200, { success: true, contacts: people })
            networkWorld.reply("GET", coveragePath, 200, coverage)
        }
        function makeScreen() {
            const screen = createTemporaryObject(screenComponent, root, { model: networkWorld.model() })
            verify(screen)
            networkWorld.settle()
            return screen
        }
        function shown(screen, name) {
            const item = findChild(screen, name)
            return item !== null && item.visible
        }

        function test_thirteenPeopleShowTwelveRows() {
            const people = []
            for (let i = 1; i <= 13; ++i)
                people.push(person(i, "Person " + i, { title: "PM", company: "Acme" }))
            serve({ active: true, total_connections: 13 }, people, { active: true, total_connections: 13 })
            const screen = makeScreen()
            verify(shown(screen, "network.people-list"))
            verify(shown(screen, "network.person.linkedin_vault-12"))
            verify(!findChild(screen, "network.person.linkedin_vault-13"))
            compare(findChild(screen, "network.import-panel-title").text, "Connections.csv active")
            compare(findChild(screen, "network.pill-title").text, "13")
            verify(shown(screen, "network-manage-menu-button"))
            verify(!shown(screen, "network.panel-import"))
            verify(findChild(screen, "network.open-jobs").enabled)
        }

        function test_nothingImported() {
            serve({ active: false, total_connections: 0 }, [], { active: false, total_connections: 0 })
            const screen = makeScreen()
            verify(!shown(screen, "network.coverage"))
            compare(findChild(screen, "network.import-panel-title").text, "Import LinkedIn connections")
            compare(findChild(screen, "network.pill-title").text, "Private")
            compare(findChild(screen, "network.people-empty-title").text, "No contacts imported yet")
            verify(shown(screen, "network.panel-import"))
            verify(shown(screen, "network.get-file"))
            verify(!findChild(screen, "network.open-jobs").enabled)
            compare(findChild(screen, "network.open-jobs").opacity, 0.45)
        }

        // A search that matches nobody: one request after the pause, the empty card for a
        // search, and no chip.
        function test_aSearchWithoutAMatch() {
            serve({ active: true, total_connections: 1 }, [person(1, "Ada")], { active: true, total_connections: 1 })
            const screen = makeScreen()
            const field = findChild(screen, "network.people-search")
            networkWorld.reply("GET", peoplePath, 200, { success: true, contacts: [] })
            mouseClick(field)
            keyClick(Qt.Key_Z)
            keyClick(Qt.Key_Z)
            networkWorld.advanceClock(300)
            networkWorld.settle()
            compare(networkWorld.requestCount("GET", peoplePath), 2)
            compare(networkWorld.lastQueryValue("GET", peoplePath, "search"), "zz")
            compare(findChild(screen, "network.people-empty-title").text, "No people found")
            verify(!shown(screen, "network.empty-retry"))
            verify(!shown(screen, "network.empty-review-jobs"))
        }

        function test_aFailedStatusOffersRetry() {
            networkWorld.reply("GET", statusPath, 503, {})
            networkWorld.reply("GET", peoplePath, 200, { success: true, contacts: [] })
            networkWorld.reply("GET", coveragePath, 200, {})
            const screen = makeScreen()
            compare(findChild(screen, "network.import-panel-title").text, "Couldn't check LinkedIn status")
            compare(findChild(screen, "network.people-empty-title").text, "LinkedIn status unavailable")
            serve({ active: true, total_connections: 1 }, [person(1, "Ada")], { active: true, total_connections: 1 })
            mouseClick(findChild(screen, "network.empty-retry"))
            networkWorld.settle()
            verify(shown(screen, "network.person.linkedin_vault-1"))
        }

        function test_aFailedPeopleLoadShowsItsCard() {
            networkWorld.reply("GET", statusPath, 200, { active: true, total_connections: 2 })
            networkWorld.reply("GET", peoplePath, 500, {})
            networkWorld.reply("GET", coveragePath, 200, {})
            const screen = makeScreen()
            verify(shown(screen, "network.people-error"))
            verify(!shown(screen, "network.people-list"))
            verify(!shown(screen, "network.people-empty"))
        }

        function test_removingAfterTheConfirmation() {
            serve({ active: true, total_connections: 1 }, [person(1, "Ada")], { active: true, total_connections: 1 })
            const screen = makeScreen()
            networkWorld.reply("DELETE", "/api/linkedin/imports", 200, { success: true }, "removal")
            mouseClick(findChild(screen, "network-manage-menu-button"))
            const remove = findChild(screen, "network-clear-connections-button")
            tryVerify(() => remove.visible)
            mouseClick(remove)
            const confirm = findChild(screen, "network.remove-confirm")
            tryVerify(() => confirm.visible)
            serve({ active: false, total_connections: 0 }, [], {})
            mouseClick(confirm)
            tryVerify(() => screen.model.isClearingConnections)
            const manage = findChild(screen, "network-manage-menu-button")
            compare(manage.text, "Removing…")
            verify(!manage.enabled)
            verify(!findChild(screen, "network-import-entry-button").enabled)
            networkWorld.release("removal")
            networkWorld.settle()
            compare(networkWorld.requestCount("DELETE", "/api/linkedin/imports"), 1)
            compare(findChild(screen, "network.people-empty-title").text, "No contacts imported yet")
            verify(shown(screen, "network.panel-import"))
            compare(networkWorld.events("network_connections_cleared").length, 1)
        }

        function test_cancellingTheConfirmationKeepsEverything() {
            serve({ active: true, total_connections: 1 }, [person(1, "Ada")], { active: true, total_connections: 1 })
            const screen = makeScreen()
            screen.model.showClearConnectionsConfirm = true
            const cancel = findChild(screen, "network.remove-cancel")
            tryVerify(() => cancel.visible)
            mouseClick(cancel)
            tryVerify(() => !screen.model.showClearConnectionsConfirm)
            networkWorld.settle()
            compare(networkWorld.requestCount("DELETE", "/api/linkedin/imports"), 0)
            verify(shown(screen, "network.person.linkedin_vault-1"))
        }

        // From the keyboard: Manage opens its menu, Escape closes it; each sheet its items
        // raise closes by Escape, doing nothing, and each time the keys are back at Manage,
        // showing its ring.
        function test_escapeClosesTheManageMenuAndWhatItRaises_data() {
            return [
                { tag: "removal question", item: "network-clear-connections-button", sheet: "network.remove-confirm-dialog" },
                { tag: "import sheet", item: "network.update-connections", sheet: "network.import-sheet" }
            ]
        }
        function test_escapeClosesTheManageMenuAndWhatItRaises(data) {
            serve({ active: true, total_connections: 1 }, [person(1, "Ada")], { active: true, total_connections: 1 })
            const screen = makeScreen()
            const manage = findChild(screen, "network-manage-menu-button")
            const item = findChild(screen, data.item)
            manage.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryVerify(() => item.visible)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !item.visible)
            tryVerify(() => manage.activeFocus, 1000, "the menu gives the keys back to Manage")
            verify(KeyboardChecks.ringShows(this, manage), "Manage shows its ring")

            keyClick(Qt.Key_Space)
            tryVerify(() => item.visible)
            item.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            const sheet = findChild(screen, data.sheet)
            verify(sheet, data.sheet)
            tryVerify(() => sheet.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible)
            verify(!screen.model.showClearConnectionsConfirm && !screen.model.showImport)
            tryVerify(() => manage.activeFocus, 1000, data.sheet + " gives the keys back to Manage")
            verify(KeyboardChecks.ringShows(this, manage), "Manage shows its ring after " + data.sheet)
            networkWorld.settle()
            compare(networkWorld.requestCount("DELETE", "/api/linkedin/imports"), 0)
        }

        // Everything the service sends stays text; the coverage card reads its rules.
        function test_serverTextStaysPlain() {
            const marked = "<b>Acme</b> <a href='https://evil.example/'>x</a>"
            serve({ active: true, total_connections: 2 },
                  [person(1, marked, { title: marked, company: marked })],
                  { active: true, total_connections: 2, audience: "active", target_functions: [marked],
                    target_specified: false,
                    functions: { in_target_count: 2, recent_in_target_count: 0, top: [] },
                    top_network_companies: [{ company: marked, count: 2, recent_count: 1, top_functions: [marked],
                                              samples: [] }] })
            const screen = makeScreen()
            verify(shown(screen, "network.coverage"))
            verify(shown(screen, "network.warm-intro-0"))
            const stack = [screen]
            while (stack.length > 0) {
                const item = stack.pop()
                if (item.textFormat !== undefined && item.text !== undefined && item.visible
                        && String(item.text).indexOf("<b>") >= 0)
                    compare(item.textFormat, Text.PlainText, "plain: " + item.text)
                for (let i = 0; i < item.children.length; ++i)
                    stack.push(item.children[i])
            }
        }

        function test_profileLinks_data() {
            return [
                { tag: "checked", url: "https://www.linkedin.com/in/ada", shown: true },
                { tag: "plain http", url: "http://www.linkedin.com/in/ada", shown: false },
                { tag: "another host", url: "https://linkedin.com.evil.example/in/ada", shown: false },
                { tag: "credentials pass the check, not the gate", url: "https://u:p@www.linkedin.com/in/ada",
                  shown: true }
            ]
        }
        // Only a checked profile address offers its button, and it opens only through the
        // link gate.
        function test_profileLinks(data) {
            serve({ active: true, total_connections: 1 }, [person(1, "Ada", { linkedin_url: data.url })],
                  { active: true, total_connections: 1 })
            const screen = makeScreen()
            const row = findChild(screen, "network.person.linkedin_vault-1")
            const button = findChild(row, "network.person-profile")
            compare(button.visible, data.shown)
            if (!data.shown)
                return
            // Pressed once the list has placed the row (a loaded machine polishes later).
            tryVerify(() => row.width > 0 && button.width > 0 && !isPolishScheduled(row))
            mouseClick(button)
            const opened = data.url.indexOf("@") < 0
            tryVerify(() => networkWorld.openedUrls.length === (opened ? 1 : 0))
        }

        // At the narrowest column, a long name is cut inside its row and the row's label and
        // link stay inside it.
        function test_longTextsAtTheSmallestWidth() {
            root.width = 420
            const longText = "Maximiliana Theodora Featherstonehaugh-Cholmondeley ".repeat(6)
            serve({ active: true, total_connections: 1 },
                  [person(1, longText, { title: longText, company: longText, linkedin_url: "https://www.linkedin.com/in/x" })],
                  { active: true, total_connections: 1 })
            const screen = makeScreen()
            const row = findChild(screen, "network.person.linkedin_vault-1")
            const link = findChild(row, "network.person-profile")
            // Measured once the list has laid its row out (a loaded machine polishes later).
            tryVerify(() => row.width > 0 && link.width > 0)
            const right = link.mapToItem(row, link.width, 0).x
            verify(right <= row.width, "link inside its row: " + right + " > " + row.width)
            const list = findChild(screen, "network.people-list")
            verify(list.width <= screen.width)
            root.width = 640
        }

        // The smallest window gives the network screen the whole detail column (659 points;
        // it has no list column): a word longer than the column, names of many lines and
        // markup keep to their rows and the coverage card, the profile link inside its row.
        function test_hostileTextsAtTheSmallestWindow_data() {
            return [
                { tag: "a word of 300 letters", text: "W".repeat(300) },
                { tag: "many lines", text: "First line\nSecond line\nThird line\nFourth line" },
                { tag: "markup", text: "<b>Acme</b> <a href='https://evil.example/'>x</a><img src='http://127.0.0.1:1/p.png'> &lt;i&gt;" }
            ]
        }
        function test_hostileTextsAtTheSmallestWindow(data) {
            root.width = 659
            const text = data.text
            serve({ active: true, total_connections: 2 },
                  [person(1, text, { title: text, company: text, linkedin_url: "https://www.linkedin.com/in/x" }),
                   person(2, text, { title: text, company: text })],
                  { active: true, total_connections: 2, audience: "active", target_functions: [text, text],
                    target_specified: false,
                    functions: { in_target_count: 2, recent_in_target_count: 1, top: [] },
                    top_network_companies: [{ company: text, count: 2, recent_count: 1, top_functions: [text],
                                              samples: [] }] })
            const screen = makeScreen()
            const rows = [findChild(screen, "network.person.linkedin_vault-1"), findChild(screen, "network.person.linkedin_vault-2")]
            const link = findChild(rows[0], "network.person-profile")
            // Measured once the list has laid its rows out (a loaded machine polishes later).
            tryVerify(() => rows.every(row => row.width > 0) && link.width > 0 && !isPolishScheduled(rows[0]))
            const edges = ["left", "right", "top", "bottom"]
            // The rows' texts wrap as their own layouts next run, which a loaded machine runs
            // later than the row's: each is judged once it has had the chance.
            for (const row of rows)
                tryVerify(() => LayoutChecks.pastEdges(row, row, edges).length === 0, 5000,
                          row.objectName + ": " + LayoutChecks.pastEdges(row, row, edges))
            tryVerify(() => LayoutChecks.pastEdges(link, rows[0], edges).length === 0, 5000,
                      "the profile link: " + LayoutChecks.pastEdges(link, rows[0], edges))
            verify(shown(screen, "network.coverage"))
            compare(LayoutChecks.pastRightEdge(findChild(screen, "network.coverage"), screen), [])
            compare(LayoutChecks.markupShown(screen), [])
        }

        // Hidden, the screen loads nothing, not even a search typed into its model; shown
        // again, it asks for that search alone, so its list answers its field.
        function test_aHiddenScreenActsOnNothing() {
            serve({ active: true, total_connections: 1 }, [person(1, "Ada")], { active: true, total_connections: 1 })
            const screen = makeScreen()
            compare(networkWorld.totalRequests(), 3)
            screen.visible = false
            screen.model.searchText = "ada"
            networkWorld.advanceClock(1000)
            networkWorld.settle()
            compare(networkWorld.totalRequests(), 3)
            screen.visible = true
            networkWorld.settle()
            compare(networkWorld.totalRequests(), 4)
        }

        function test_theHeaderImportOpensTheSheet() {
            serve({ active: false, total_connections: 0 }, [], {})
            const screen = makeScreen()
            mouseClick(findChild(screen, "network-import-entry-button"))
            const sheet = findChild(screen, "network.import-sheet")
            tryVerify(() => sheet.opened)
            verify(sheet.controller !== null)
            const opened = networkWorld.events("network_import_opened")
            compare(opened.length, 1)
            compare(opened[0].source, "network_home_header")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible)
            verify(!screen.model.showImport)
        }
    }
}

import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/LayoutChecks.js" as LayoutChecks

Item {
    id: root
    // The review as wide as the step's column: 820 less the wizard's margins.
    readonly property int stepWidth: 820 - 64
    width: 820
    height: 900

    Component {
        id: gridComponent
        OnboardingCompanyBulkReviewView { width: root.stepWidth }
    }

    TestCase {
        name: "BulkReviewGrid"
        when: windowShown

        function row(index, input, kind, companyId, companyName, similar) {
            const out = { input_index: index, input: input, kind: kind, strategy: "name" }
            if (companyId !== undefined)
                out.company = { id: companyId, name: companyName }
            if (similar !== undefined)
                out.similar_companies = similar
            return out
        }

        // The real step resolves a pasted list over the loopback backend; the grid is its
        // review rows.
        function makeGrid(rows) {
            testWorld.resetAuthService()
            testWorld.reply("GET", "/api/roleseek/companies", 200, { success: true, companies: [] })
            testWorld.reply("GET", "/api/roleseek/companies/favorites", 200, { success: true, companies: [] })
            testWorld.reply("POST", "/api/roleseek/companies/resolve-bulk", 200, { success: true, results: rows })
            const step = testWorld.makeFavoriteCompaniesStep()
            tryVerify(() => !step.isLoading, 5000)
            step.pickerMode = "paste"
            step.pastedCompanies = "pasted"
            step.performPrimaryAction()
            tryVerify(() => step.reviewRows.count === rows.length, 5000)
            const grid = createTemporaryObject(gridComponent, root, { rows: step.reviewRows })
            verify(grid)
            // Laid out to the last card: each section's grid places its cards after the
            // review has placed the sections.
            waitForRendering(grid)
            return { step: step, grid: grid }
        }
        function outcome(grid, id) { return findChild(grid, "bulk-review.outcome." + id).text }

        // A long or many-line name from the service stays in its card at the step's width:
        // the restore button's title is cut short, and a card whose correction takes many
        // lines grows, its buttons inside it, the card below moved down rather than covered.
        function test_longNamesStayInTheirCards_data() {
            const longName = "Consolidated Northwind Traders and Wide World Importers Holdings Group"
            const manyLines = ["Globex Corporation of the Americas", "and the Pacific Rim", "Holdings International",
                               "Limited Partnership", "Trading as Globex"].join("\n")
            return [
                { tag: "removed exact row", kind: "exact", removed: true, control: "restore",
                  rows: [row(0, "Northwind", "exact", 11, longName), row(1, "Acme", "exact", 12, "Acme"),
                         row(2, "Initech", "exact", 13, "Initech")] },
                { tag: "corrected row", kind: "corrected", removed: false, control: "use-match",
                  rows: [row(0, "Globx", "corrected", 11, manyLines), row(1, "Initek", "corrected", 12, "Initech"),
                         row(2, "Umbrela", "corrected", 13, "Umbrella")] }
            ]
        }
        function test_longNamesStayInTheirCards(data) {
            const w = makeGrid(data.rows)
            const control = findChild(w.grid, "bulk-review." + data.control + ".0")
            if (data.removed) {
                mouseClick(findChild(w.grid, "bulk-review.remove.0"))
                tryVerify(() => control.visible)
                waitForRendering(w.grid)
            }
            verify(control.visible)

            const cards = data.rows.map(r => findChild(w.grid, "bulk-review." + data.kind + "." + r.input_index))
            const inCard = control.mapToItem(cards[0], 0, 0, control.width, control.height)
            verify(inCard.x >= 0 && inCard.y >= 0 && inCard.x + inCard.width <= cards[0].width + 0.5
                   && inCard.y + inCard.height <= cards[0].height + 0.5,
                   JSON.stringify(inCard) + " in " + cards[0].width + " x " + cards[0].height)
            verify(cards[0].height >= 104)
            verify(LayoutChecks.laidOutApart(cards, w.grid), LayoutChecks.describe(cards, w.grid))
        }

        // Sections in a fixed order whatever the rows' order; a removed row stays counted.
        function test_sectionsAndRemovedRowsStay() {
            const w = makeGrid([row(0, "Nimbus", "missing"), row(1, "Acme", "exact", 11, "Acme Inc"),
                                row(2, "Globx", "corrected", 12, "Globex")])
            for (const key of ["found", "similar", "missing"]) {
                verify(findChild(w.grid, "bulk-review.section." + key).visible, key)
                compare(findChild(w.grid, "bulk-review.section-count." + key).text, "1")
            }
            const found = findChild(w.grid, "bulk-review.section.found")
            const missing = findChild(w.grid, "bulk-review.section.missing")
            verify(found.y < missing.y)
            verify(findChild(w.grid, "bulk-review.exact.1"))
            compare(outcome(w.grid, 1), "Will add Acme Inc")
            mouseClick(findChild(w.grid, "bulk-review.remove.1"))
            compare(outcome(w.grid, 1), "Removed")
            compare(findChild(w.grid, "bulk-review.section-count.found").text, "1")
            const restore = findChild(w.grid, "bulk-review.restore.1")
            tryVerify(() => restore.visible)
            mouseClick(restore)
            compare(outcome(w.grid, 1), "Will add Acme Inc")
        }

        // A corrected row waits for a choice; "Use match" takes the match, typing turns it
        // into a request of the typed name, blanks drop it, and the match comes back.
        function test_correctedRowChoices() {
            const w = makeGrid([row(0, "Globx", "corrected", 12, "Globex")])
            compare(outcome(w.grid, 0), "Choose Use or Request")
            compare(w.step.primaryActionTitle, "Continue without these companies")
            mouseClick(findChild(w.grid, "bulk-review.use-match.0"))
            compare(outcome(w.grid, 0), "Will add Globex")
            compare(w.step.primaryActionTitle, "Add 1 company")

            const field = findChild(w.grid, "bulk-review.edit-name.0")
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            compare(outcome(w.grid, 0), "Removed")
            verify(!findChild(w.grid, "bulk-review.request-typed.0").enabled)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Space)
            compare(outcome(w.grid, 0), "Removed")
            for (const key of [Qt.Key_N, Qt.Key_E, Qt.Key_W])
                keyClick(key)
            compare(outcome(w.grid, 0), "Will request new")
            compare(w.step.primaryActionTitle, "Request 1 company")
            mouseClick(findChild(w.grid, "bulk-review.use-match.0"))
            compare(outcome(w.grid, 0), "Will add Globex")
        }

        // A missing row removed can be requested again under its edited name.
        function test_missingRowRequestAgain() {
            const w = makeGrid([row(0, "Nimbus", "missing", undefined, undefined, [{ id: 5, name: "Nimbus Labs" }])])
            compare(findChild(w.grid, "bulk-review.missing.0").Accessible.description, "Will request Nimbus")
            mouseClick(findChild(w.grid, "bulk-review.remove.0"))
            compare(outcome(w.grid, 0), "Removed")
            const request = findChild(w.grid, "bulk-review.request.0")
            tryVerify(() => request.visible)
            mouseClick(request)
            compare(outcome(w.grid, 0), "Will request Nimbus")
        }

        // While the step commits, no card reacts.
        function test_controlsDisabledWhileCommitting() {
            const w = makeGrid([row(0, "Acme", "exact", 11, "Acme")])
            testWorld.replyHeld("POST", "/api/roleseek/companies/11/favorite", 200, { success: true }, "commit")
            w.step.performPrimaryAction()
            tryVerify(() => w.step.isCommittingBulk)
            mouseClick(findChild(w.grid, "bulk-review.remove.0"))
            compare(outcome(w.grid, 0), "Will add Acme")
            testWorld.release("commit")
            tryVerify(() => !w.step.isCommittingBulk, 5000)
            compare(w.step.bulkErrorMessage, "")
            compare(w.step.bulkSuccessMessage, "Confirmed 1 company.")
        }
    }
}

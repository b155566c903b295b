import QtQuick
import QtQuick.Layouts
import QtTest
import Pellora

Item {
    id: root
    width: 500
    height: 600

    Component { id: jobs; JobListLoadingView { width: 400 } }
    Component { id: tracker; TrackerListLoadingView { width: 400 } }
    Component { id: companies; CompanyListLoadingView { width: 400 } }
    Component {
        id: stretching
        RowLayout {
            width: 300
            SkeletonBlock { implicitHeight: 10 }
        }
    }

    TestCase {
        name: "Skeletons"
        when: windowShown

        function rowsOf(list) {
            const rows = []
            const column = list.children[0]
            for (let i = 0; i < column.children.length; ++i) {
                if (column.children[i].objectName === "skeletonRow")
                    rows.push(column.children[i])
            }
            return rows
        }

        function test_rowHeights_data() {
            return [
                { tag: "jobs", component: jobs, height: 56 },
                { tag: "tracker", component: tracker, height: 52 },
                { tag: "companies", component: companies, height: 50 }
            ]
        }
        function test_rowHeights(data) {
            const list = createTemporaryObject(data.component, root)
            const rows = rowsOf(list)
            compare(rows.length, 8)
            for (const row of rows)
                compare(row.height, data.height)
            compare(rows[1].y, data.height)
            compare(list.implicitHeight, 8 * data.height)
        }

        function test_rowCount() {
            const list = createTemporaryObject(jobs, root, { rows: 0 })
            compare(rowsOf(list).length, 0)
            compare(list.implicitHeight, 0)
            list.rows = 3
            compare(rowsOf(list).length, 3)
        }

        function test_blockWithoutWidthStretches() {
            const row = createTemporaryObject(stretching, root)
            waitForRendering(row)
            compare(row.children[0].width, 300)
            compare(row.children[0].height, 10)
        }

        function test_eachBlockShimmersOnItsOwn() {
            const list = createTemporaryObject(jobs, root, { rows: 1 })
            const first = rowsOf(list)[0]
            const blocks = []
            const collect = item => {
                for (let i = 0; i < item.children.length; ++i) {
                    const c = item.children[i]
                    if (c.cornerRadius !== undefined && c.gradient)
                        blocks.push(c)
                    collect(c)
                }
            }
            collect(first)
            compare(blocks.length, 5) // square, two lines, two trailing
            const shimmer = blocks[0].gradient
            verify(shimmer.sweep.running)
            compare(shimmer.sweep.duration, 1050)
            compare(shimmer.sweep.from, -1)
            compare(shimmer.sweep.to, 1.2)
            verify(blocks[0].gradient !== blocks[1].gradient)
            tryVerify(() => shimmer.phase > -1)
        }

        // A running animation keeps the window drawing: a hidden placeholder must hold none,
        // and one shown again sweeps from the left edge.
        function test_aHiddenPlaceholderHoldsNoAnimation() {
            const list = createTemporaryObject(jobs, root, { rows: 1 })
            const block = rowsOf(list)[0].children[0].children[0]
            verify(block.gradient.sweep.running)
            list.visible = false
            verify(!block.gradient.sweep.running)
            list.visible = true
            verify(block.gradient.sweep.running)
            verify(block.gradient.phase < 0)
        }
    }
}

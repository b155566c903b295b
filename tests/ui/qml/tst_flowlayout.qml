import QtQuick
import QtTest
import Pellora

Item {
    id: root
    width: 600
    height: 500

    TestCase {
        id: testCase
        name: "FlowLayout"
        when: windowShown

        Component {
            id: boxes
            FlowLayout {
                id: flow
                property var widths: []
                property var heights: []
                Repeater {
                    model: flow.widths.length
                    Rectangle {
                        required property int index
                        implicitWidth: flow.widths[index]
                        implicitHeight: flow.heights[index] === undefined ? 20 : flow.heights[index]
                    }
                }
            }
        }

        function makeFlow(props) {
            const flow = createTemporaryObject(boxes, root, props)
            verify(flow)
            flow.relayout()
            return flow
        }
        function boxAt(flow, i) {
            return flow.laidOutChildren()[i]
        }

        function test_arrangement_data() {
            return [
                { tag: "no children", offered: 200, widths: [], heights: [], size: [0, 0], positions: [] },
                { tag: "three of 50 in 112: third wraps", offered: 112, widths: [50, 50, 50], heights: [20, 30, 10],
                  size: [106, 30 + 6 + 10], positions: [[0, 0], [56, 0], [0, 36]] },
                { tag: "exact fill stays on the line", offered: 106, widths: [50, 50], heights: [20, 20],
                  size: [106, 20], positions: [[0, 0], [56, 0]] },
                { tag: "mixed heights: next line below the tallest", offered: 100, widths: [40, 40, 40, 40],
                  heights: [10, 25, 5, 5], size: [86, 25 + 6 + 5], positions: [[0, 0], [46, 0], [0, 31], [46, 31]] },
                { tag: "too wide: own line at the offered width", offered: 200, widths: [30, 300, 30], heights: [20, 20, 20],
                  size: [200, 20 + 6 + 20 + 6 + 20], positions: [[0, 0], [0, 26], [0, 52]] }
            ]
        }
        function test_arrangement(data) {
            const flow = makeFlow({ width: data.offered, widths: data.widths, heights: data.heights })
            compare(flow.implicitWidth, data.size[0])
            compare(flow.implicitHeight, data.size[1])
            for (let i = 0; i < data.positions.length; ++i) {
                compare(boxAt(flow, i).x, data.positions[i][0], "x of " + i)
                compare(boxAt(flow, i).y, data.positions[i][1], "y of " + i)
            }
            if (data.tag.startsWith("too wide"))
                compare(boxAt(flow, 1).width, 200)
        }

        function test_unspecifiedWidthIsOneLine() {
            const flow = createTemporaryObject(boxes, root, { widths: [30, 40, 50], heights: [10, 30, 20] })
            const result = flow.arrange(Infinity, 3, i => ({ width: [30, 40, 50][i], height: [10, 30, 20][i] }))
            compare(result.width, 30 + 40 + 50 + 2 * 6)
            compare(result.height, 30)
            compare(result.positions[2].y, 0)
        }

        function test_followsSizeChanges() {
            const flow = makeFlow({ width: 112, widths: [50, 50], heights: [20, 20] })
            compare(flow.implicitHeight, 20)
            flow.widths = [50, 50, 50]
            tryCompare(flow, "implicitHeight", 46)
            flow.width = 400
            tryCompare(flow, "implicitHeight", 20)
            compare(flow.implicitWidth, 162)
        }

        // A hidden child takes no room and comes back in its place when shown; a hidden flow
        // keeps its arrangement for when it is shown again.
        function test_hiddenChildrenTakeNoRoom() {
            const flow = makeFlow({ width: 112, widths: [50, 50, 50], heights: [20, 20, 20] })
            compare(flow.implicitHeight, 46)
            const middle = boxAt(flow, 1)
            middle.visible = false
            tryCompare(flow, "implicitHeight", 20)
            compare(flow.implicitWidth, 106)
            compare(boxAt(flow, 1).x, 56)
            middle.visible = true
            tryCompare(flow, "implicitHeight", 46)
            compare(middle.x, 56)
            flow.visible = false
            wait(0)
            compare(flow.implicitHeight, 46)
        }
    }
}

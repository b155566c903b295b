import QtQuick
import QtTest
import Pellora

// The stack of a reply's blocks: one under another with the spacing between them, empty
// blocks taking no room, a Repeater among them skipped, as wide as its widest block, and
// only the blocks that meet the part in view shown, each keeping its place.
Item {
    id: root
    width: 400
    height: 400

TestCase {
    name: "ChatBlockStack"
    when: windowShown

    Component {
        id: stackComponent
        ChatBlockStack {
            property alias heights: blocks.model
            spacing: 8
            Repeater {
                id: blocks
                model: [10, 0, 20, 30]
                delegate: Rectangle {
                    required property int modelData
                    required property int index
                    objectName: "block" + index
                    width: 50 + 10 * index
                    height: modelData
                }
            }
        }
    }

    function blocksOf(stack) {
        const out = []
        for (let i = 0; i < stack.children.length; ++i) {
            if (stack.children[i].objectName.startsWith("block"))
                out.push(stack.children[i])
        }
        out.sort((a, b) => a.objectName.localeCompare(b.objectName))
        return out
    }

    function test_standsBlocksOneUnderAnother() {
        const stack = createTemporaryObject(stackComponent, root)
        tryVerify(() => stack.implicitHeight === 76)
        const blocks = blocksOf(stack)
        compare(blocks.map(b => b.y), [0, 18, 18, 46])
        compare(stack.implicitWidth, 80)
        verify(blocks.every(b => b.visible))
        // A block that grows moves the ones below it.
        blocks[0].height = 20
        tryVerify(() => stack.implicitHeight === 86)
        compare(blocks[3].y, 56)
    }

    function test_showsOnlyTheBlocksInView_data() {
        return [
            { tag: "all", top: -Infinity, bottom: Infinity, shown: [true, true, true] },
            { tag: "the middle one", top: 12, bottom: 40, shown: [false, true, false] },
            { tag: "touching edges", top: 10, bottom: 46, shown: [true, true, true] },
            { tag: "below all", top: 100, bottom: 300, shown: [false, false, false] }
        ]
    }
    function test_showsOnlyTheBlocksInView(data) {
        const stack = createTemporaryObject(stackComponent, root, { viewportTop: data.top, viewportBottom: data.bottom })
        tryVerify(() => stack.implicitHeight === 76)
        const blocks = blocksOf(stack)
        tryCompare(blocks[0], "visible", data.shown[0])
        compare([blocks[0].visible, blocks[2].visible, blocks[3].visible], data.shown)
        // Hidden blocks keep their size and place.
        compare(blocks.map(b => b.y), [0, 18, 18, 46])
        compare(stack.implicitHeight, 76)
    }

    function test_followsTheView() {
        const stack = createTemporaryObject(stackComponent, root, { viewportTop: 50, viewportBottom: 90 })
        const blocks = blocksOf(stack)
        tryVerify(() => blocks[3].visible && !blocks[0].visible)
        stack.viewportTop = 0
        stack.viewportBottom = 5
        tryVerify(() => blocks[0].visible && !blocks[3].visible)
    }
}
}

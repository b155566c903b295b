import QtQuick
import QtTest
import Pellora

Item {
    id: root
    width: 800
    height: 600

    Component {
        id: emptyComponent
        EmptyStateView { anchors.fill: parent; icon: "tray"; title: "No jobs here yet" }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "EmptyStateView"
        when: windowShown

        function test_parts_data() {
            return [
                { tag: "icon and title only", props: {}, subtitle: false, highlights: false, actions: false, primary: false, secondary: false },
                { tag: "empty highlights", props: { highlights: [] }, subtitle: false, highlights: false, actions: false, primary: false, secondary: false },
                { tag: "everything", props: { subtitle: "Nothing new.", highlights: ["One", "Two"], primaryActionTitle: "Retry", secondaryActionTitle: "Dismiss" },
                  subtitle: true, highlights: true, actions: true, primary: true, secondary: true },
                { tag: "only secondary", props: { secondaryActionTitle: "Dismiss" }, subtitle: false, highlights: false, actions: true, primary: false, secondary: true }
            ]
        }
        function test_parts(data) {
            const view = createTemporaryObject(emptyComponent, root, data.props)
            compare(findChild(view, "title").text, "No jobs here yet")
            compare(findChild(view, "subtitle").visible, data.subtitle)
            compare(findChild(view, "highlights").visible, data.highlights)
            compare(findChild(view, "actions").visible, data.actions)
            compare(findChild(view, "primaryButton").visible, data.primary)
            compare(findChild(view, "secondaryButton").visible, data.secondary)
        }

        function test_cardWidthIsCapped() {
            const view = createTemporaryObject(emptyComponent, root, { subtitle: "A line." })
            compare(findChild(view, "card").width, 520)
            root.width = 300
            compare(findChild(view, "card").width, 300 - 48)
            root.width = 800
        }

        function test_buttonsReport() {
            const view = createTemporaryObject(emptyComponent, root,
                                               { primaryActionTitle: "Retry", secondaryActionTitle: "Dismiss" })
            const primary = createTemporaryObject(spyComponent, root, { target: view, signalName: "primaryAction" })
            const secondary = createTemporaryObject(spyComponent, root, { target: view, signalName: "secondaryAction" })
            mouseClick(findChild(view, "primaryButton"))
            compare(primary.count, 1)
            compare(secondary.count, 0)
            mouseClick(findChild(view, "secondaryButton"))
            compare(secondary.count, 1)
            compare(findChild(view, "primaryButton").Accessible.name, "Retry")
        }

        function test_serverTextIsPlain() {
            const view = createTemporaryObject(emptyComponent, root, { title: "<b>bold</b><img src='http://x/y.png'>" })
            const title = findChild(view, "title")
            compare(title.textFormat, Text.PlainText)
            compare(title.text, "<b>bold</b><img src='http://x/y.png'>")
        }
            // An owner's binding that hands over an equal new list leaves the rows alone (they
        // are never rebuilt under a layout pass); new texts replace them.
        function test_equalHighlightsKeepTheirRows() {
            const view = createTemporaryObject(emptyComponent, root, { highlights: ["One", "Two"] })
            const highlights = findChild(view, "highlights")
            const rowOf = text => {
                const found = []
                const walk = item => {
                    for (let i = 0; i < item.children.length; ++i) {
                        const child = item.children[i]
                        if (child.modelData === text)
                            found.push(child)
                        walk(child)
                    }
                }
                walk(highlights)
                return found[0]
            }
            const first = rowOf("One")
            verify(first)
            view.highlights = ["One", "Two"]
            verify(rowOf("One") === first)
            view.highlights = ["Three"]
            verify(rowOf("One") === undefined)
            verify(rowOf("Three"))
            verify(highlights.visible)
            view.highlights = []
            verify(!highlights.visible)
        }
    }
}

import QtQuick
import QtTest
import Pellora

Item {
    id: root
    width: 400
    height: 200

    Component {
        id: badgeComponent
        StatusBadge {}
    }

    TestCase {
        name: "StatusBadge"
        when: windowShown

        function test_pill_data() {
            return [
                { tag: "stage in progress", props: { stage: "in_progress" }, text: "Backlog", color: Theme.textMuted },
                { tag: "stage applied", props: { stage: "applied" }, text: "Applied", color: Theme.success },
                { tag: "stage offers", props: { stage: "offers" }, text: "Offers", color: Theme.textSecondary },
                { tag: "empty stage", props: { stage: "" }, text: "", color: Theme.textSecondary },
                { tag: "status applying", props: { status: "applying" }, text: "Check later", color: Theme.warning },
                { tag: "status not interested", props: { status: "not_interested" }, text: "Not interested", color: Theme.danger },
                { tag: "own text and colour", props: { text: "Custom", color: Theme.accent }, text: "Custom", color: Theme.accent }
            ]
        }
        function sameColor(actual, expected) {
            fuzzyCompare(actual.r, expected.r, 0.005)
            fuzzyCompare(actual.g, expected.g, 0.005)
            fuzzyCompare(actual.b, expected.b, 0.005)
            fuzzyCompare(actual.a, expected.a, 0.005)
        }
        function test_pill(data) {
            const badge = createTemporaryObject(badgeComponent, root, data.props)
            verify(badge)
            const label = findChild(badge, "label")
            compare(label.text, data.text)
            sameColor(label.color, data.color)
            const pill = findChild(badge, "pill")
            fuzzyCompare(pill.color.r, data.color.r, 0.001)
            fuzzyCompare(pill.color.a, data.color.a * 0.15, 0.001)
            compare(badge.implicitWidth, label.implicitWidth + 16)
            compare(badge.implicitHeight, label.implicitHeight + 6)
        }
    }
}

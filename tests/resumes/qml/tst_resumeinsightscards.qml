import QtQuick
import QtTest
import Pellora

// The resume analysis cards with texts longer than their boxes: every text stays inside
// each box around it (a section, a tile, a pill), wrapping or cut, and draws no wider than
// the room it was given.
Item {
    id: root
    width: 700
    height: 1400

    Component {
        id: extractionComponent
        ResumeExtractionCard { width: 582 }
    }
    Component {
        id: pillsComponent
        SkillPillRow { width: 300 }
    }

    TestCase {
        name: "ResumeInsightsCards"
        when: windowShown

        readonly property string spaced: "Computational Neuroscience and Machine Intelligence ".repeat(4)
        readonly property string unbroken: "X".repeat(160)

        // The visible texts under `item`.
        function textsUnder(item) {
            const out = []
            const walk = node => {
                for (let i = 0; i < node.children.length; ++i) {
                    const child = node.children[i]
                    if (!child.visible)
                        continue
                    if ("elide" in child && "contentWidth" in child)
                        out.push(child)
                    walk(child)
                }
            }
            walk(item)
            return out
        }
        // What is wrong with where `text` lies: wider content than its width, or out of a box
        // (a rounded Rectangle) around it up to `top`; "" when nothing.
        function misplacement(text, top) {
            const name = JSON.stringify(text.text.slice(0, 24))
            if (text.contentWidth > text.width + 0.5)
                return name + " draws " + text.contentWidth + " in " + text.width
            for (let box = text.parent; box !== null; box = box === top ? null : box.parent) {
                if (!("radius" in box && "border" in box))
                    continue
                const x = text.mapToItem(box, 0, 0).x
                if (x < -0.5 || x + text.width > box.width + 0.5)
                    return name + " spans " + x + "–" + (x + text.width) + " of a box " + box.width + " wide"
            }
            return ""
        }

        function test_longTextsStayInTheirBoxes_data() {
            return [
                { tag: "extraction card", component: extractionComponent, props: { extraction: {
                    education: [
                        { title: "Master of Science · " + spaced, school: "University of " + spaced, year: "· 2024" },
                        { title: unbroken, school: unbroken, year: "" }
                    ],
                    experience: [
                        { title: "Principal " + spaced, company: spaced },
                        { title: unbroken, company: unbroken }
                    ],
                    yearsText: "12 years total detected",
                    skills: ["Python", spaced, unbroken],
                    tools: ["Kubernetes", unbroken],
                    seniority: "Senior (engineering)",
                    industries: "Fintech, Health"
                } } },
                { tag: "skill pills", component: pillsComponent,
                  props: { label: "Missing", skills: ["Go", spaced, unbroken] } }
            ]
        }
        function test_longTextsStayInTheirBoxes(data) {
            const card = createTemporaryObject(data.component, root, data.props)
            verify(card)
            waitForItemPolished(card)
            const texts = textsUnder(card)
            verify(texts.length > 0)
            // The pills' flow lays out a moment after its children change.
            tryVerify(() => texts.every(text => misplacement(text, card) === ""), 5000,
                      texts.map(text => misplacement(text, card)).filter(what => what !== "").join("; "))
            // The long lines wrap, none is cut: every spaced text keeps all its words.
            for (const text of texts) {
                if (text.wrapMode !== Text.NoWrap)
                    verify(!text.truncated, JSON.stringify(text.text.slice(0, 24)))
            }
        }
    }
}

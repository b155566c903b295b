import QtQuick
import QtTest
import Pellora

Item {
    id: root
    width: 600
    height: 500

    // The page the controls sit on in the app, so that a ring drawn around one shows.
    Rectangle { anchors.fill: parent; color: Theme.bgContent }

    TestCase {
        id: testCase
        name: "PremiumControls"
        when: windowShown

        Component {
            id: radioCard
            PremiumRadioCard {
                width: 360
                title: "United States"
                subtitle: "Roles based in the US"
                icon.name: "flag"
            }
        }
        Component {
            id: toggleRow
            PremiumToggle { width: 320; text: "New matching jobs" }
        }
        Component {
            id: settingsCard
            PremiumSettingsCard { width: 320; title: "Notifications" }
        }
        Component {
            id: segmented
            PremiumSegmentedControl {
                options: [{ id: "any", value: "any", title: "Any" },
                          { id: "remote", value: "remote", title: "Remote", icon: "house" },
                          { id: "hybrid", value: "hybrid", title: "Hybrid" }]
            }
        }
        Component {
            id: chips
            PremiumChipGroup {
                width: 200
                options: [{ id: "a", value: 1, title: "One" }, { id: "b", value: 2, title: "Two" },
                          { id: "c", value: 3, title: "Three" }]
            }
        }
        Component {
            id: premiumButton
            PremiumButtonStyle {
                contentItem: Rectangle { implicitWidth: 100; implicitHeight: 30; color: "red" }
            }
        }
        Component {
            id: actionButton
            ActionButtonStyle {
                contentItem: Rectangle { implicitWidth: 30; implicitHeight: 30; color: "red" }
            }
        }
        Component {
            id: emptyStateButton
            EmptyStateButton { text: "Browse companies"; icon.name: "building.2" }
        }
        Component {
            id: spyComponent
            SignalSpy {}
        }
        // Something before the control that Tab leaves for it.
        Component {
            id: tabStart
            Item { width: 10; height: 10; activeFocusOnTab: true }
        }

        function spyOn(target, signalName) {
            return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
        }
        function child(item, name) {
            return findChild(item, name)
        }

        // Radio card

        function test_radioCardLooks_data() {
            return [
                { tag: "rest", selected: false, hovered: false, fill: Theme.bgSurface, border: Theme.borderDefault, width: 1 },
                { tag: "hovered", selected: false, hovered: true, fill: Theme.bgElevated, border: Theme.borderFocus, width: 1 },
                { tag: "selected", selected: true, hovered: false, fill: Theme.withOpacity(Theme.accent, 0.08), border: Theme.accent, width: 2 },
                { tag: "selected and hovered", selected: true, hovered: true, fill: Theme.withOpacity(Theme.accent, 0.08), border: Theme.accent, width: 2 }
            ]
        }
        function test_radioCardLooks(data) {
            const card = createTemporaryObject(radioCard, root, { isSelected: data.selected })
            if (data.hovered)
                mouseMove(card, 20, 20)
            else
                mouseMove(root, 590, 490)
            tryCompare(card, "isHovered", data.hovered)
            const background = child(card, "cardBackground")
            tryVerify(() => Qt.colorEqual(background.color, data.fill), 1000, "fill")
            tryVerify(() => Qt.colorEqual(background.border.color, data.border), 1000, "border")
            compare(background.border.width, data.width)
            const mark = child(card, "selectionMark")
            tryCompare(mark, "opacity", data.selected ? 1 : 0)
            compare(child(card, "selectionRing").border.width, data.width)
        }

        function test_radioCardPressShrinksAndDims() {
            const card = createTemporaryObject(radioCard, root)
            compare(card.scale, 1)
            compare(card.opacity, 1)
            mousePress(card, 20, 20)
            tryCompare(card, "scale", 0.96)
            tryCompare(card, "opacity", 0.85)
            mouseRelease(card, 20, 20)
            tryCompare(card, "scale", 1)
            tryCompare(card, "opacity", 1)
        }

        function test_clickOnSelectedCardStillActs() {
            const card = createTemporaryObject(radioCard, root, { isSelected: true })
            const clicks = spyOn(card, "clicked")
            mouseClick(card)
            mouseClick(card, card.width - 4, card.height / 2) // the transparent part of the row
            compare(clicks.count, 2)
            verify(card.isSelected)
        }

        function test_radioCardAccessibility() {
            const card = createTemporaryObject(radioCard, root)
            compare(card.Accessible.role, Accessible.RadioButton)
            compare(card.Accessible.name, "United States")
            compare(card.Accessible.description, "Roles based in the US")
            compare(card.accessibleValue, "Not selected")
            verify(!card.Accessible.checked)
            card.isSelected = true
            compare(card.accessibleValue, "Selected")
            verify(card.Accessible.checked)
        }

        // Button styles

        function test_buttonStylesPress_data() {
            return [
                { tag: "premium", component: premiumButton, scale: 0.96, opacity: 0.85 },
                { tag: "action", component: actionButton, scale: 0.92, opacity: 1 }
            ]
        }
        function test_buttonStylesPress(data) {
            const button = createTemporaryObject(data.component, root)
            compare(button.scale, 1)
            compare(button.opacity, 1)
            mouseMove(button, 5, 5)
            compare(button.scale, 1) // hover changes nothing
            mousePress(button, 5, 5)
            tryCompare(button, "scale", data.scale)
            compare(button.opacity, data.opacity, "opacity while held")
            if (data.tag === "action")
                tryCompare(button, "brightness", 0.08)
            mouseRelease(button, 5, 5)
            tryCompare(button, "scale", 1)
            tryCompare(button, "opacity", 1)
        }

        // Toggle row

        function test_toggleFlipsFromAnywhereOnTheRow_data() {
            return [{ tag: "label", x: 20 }, { tag: "pill", x: 300 }]
        }
        function test_toggleFlipsFromAnywhereOnTheRow(data) {
            const toggle = createTemporaryObject(toggleRow, root)
            const flips = spyOn(toggle, "valueToggled")
            mouseClick(toggle, data.x, toggle.height / 2)
            verify(toggle.isOn)
            mouseClick(toggle, data.x, toggle.height / 2)
            verify(!toggle.isOn)
            compare(flips.count, 2)
            compare(flips.signalArguments[0][0], true)
            compare(flips.signalArguments[1][0], false)
        }

        function test_toggleWithARefusingOwner() {
            const toggle = createTemporaryObject(toggleRow, root)
            let requested = []
            toggle.setIsOn = value => requested.push(value) // never changes isOn
            const flips = spyOn(toggle, "valueToggled")
            mouseClick(toggle)
            compare(requested, [true])
            verify(!toggle.isOn)
            compare(flips.signalArguments[0][0], false)
        }

        function test_toggleLooks() {
            const toggle = createTemporaryObject(toggleRow, root, { tint: "#ff0000" })
            const track = child(toggle, "track")
            const knob = child(toggle, "knob")
            verify(Qt.colorEqual(track.color, Theme.withOpacity(Theme.bgSurface, 0.65)))
            compare(knob.x, (44 - 20) / 2 - 9)
            toggle.isOn = true
            tryVerify(() => Qt.colorEqual(track.color, Qt.rgba(1, 0, 0, 0.92)))
            tryCompare(knob, "x", (44 - 20) / 2 + 9)
        }

        // Settings card

        function test_settingsCardHeaderAndSubtitle() {
            const card = createTemporaryObject(settingsCard, root, { title: "Mixed Case", subtitle: "" })
            compare(child(card, "header").text, "MIXED CASE")
            verify(!child(card, "subtitle").visible)
            card.subtitle = "Choose what reaches you."
            verify(child(card, "subtitle").visible)
        }

        // Segmented control

        function test_segmentedChoosing() {
            const control = createTemporaryObject(segmented, root, { width: 400, selection: "nothing" })
            waitForRendering(control)
            const any = child(control, "segment_any")
            const remote = child(control, "segment_remote")
            verify(!any.chosen && !remote.chosen)
            mouseClick(remote)
            compare(control.selection, "remote")
            verify(remote.chosen)
            mouseClick(remote)
            compare(control.selection, "remote")
            compare(remote.Accessible.name, "Remote")
            verify(remote.Accessible.checked)
        }

        function test_segmentedFitsOrScrolls() {
            const control = createTemporaryObject(segmented, root, { width: 400, selection: "any" })
            waitForRendering(control)
            verify(control.fits)
            const segments = ["any", "remote", "hybrid"].map(id => child(control, "segment_" + id))
            const total = segments.reduce((sum, s) => sum + s.width, 0) + 2 * 5
            fuzzyCompare(total, 400 - 10, 0.5)

            control.width = 150
            verify(!control.fits)
            for (const s of segments)
                verify(s.width >= 84 && s.width >= s.naturalWidth)
            verify(child(control, "strip").interactive)
        }

        // Chip group

        function test_chipGroupColumnsAndChoice() {
            const group = createTemporaryObject(chips, root, { selection: 2 })
            compare(group.columns, 2)
            const one = child(group, "chip_a")
            const three = child(group, "chip_c")
            compare(one.width, (200 - 8) / 2)
            compare(three.x, 0)
            verify(three.y > 0)
            verify(child(group, "chip_b").chosen)
            mouseClick(three)
            compare(group.selection, 3)
            verify(three.chosen && !one.chosen)
        }
    
        // Keyboard focus

        // Each kit control is reached by Tab and pressed by Space, and shows a ring only while
        // the keys have put the focus there: focus from a click leaves its look unchanged.
        function test_keyboardFocusShowsARing_data() {
            return [
                { tag: "toggle", component: toggleRow, props: {}, target: "",
                  pressed: (control, clicks) => control.isOn },
                { tag: "segment", component: segmented, props: { width: 400, selection: "nothing" }, target: "segment_any",
                  pressed: (control, clicks) => control.selection === "any" },
                { tag: "chip", component: chips, props: { selection: 2 }, target: "chip_a",
                  pressed: (control, clicks) => control.selection === 1 },
                { tag: "radio card", component: radioCard, props: {}, target: "",
                  pressed: (control, clicks) => clicks.count === 1 },
                { tag: "radio card, selected", component: radioCard, props: { isSelected: true }, target: "",
                  pressed: (control, clicks) => clicks.count === 1 },
                { tag: "empty state, primary", component: emptyStateButton, props: {}, target: "",
                  pressed: (control, clicks) => clicks.count === 1 },
                { tag: "empty state, secondary", component: emptyStateButton, props: { primary: false }, target: "",
                  pressed: (control, clicks) => clicks.count === 1 }
            ]
        }
        function test_keyboardFocusShowsARing(data) {
            mouseMove(root, root.width - 2, root.height - 2)
            const start = createTemporaryObject(tabStart, root)
            const control = createTemporaryObject(data.component, root, Object.assign({ x: 20, y: 40 }, data.props))
            const target = data.target ? child(control, data.target) : control
            const clicks = spyOn(target, "clicked")
            waitForRendering(control)
            const rest = grabImage(root)

            target.forceActiveFocus(Qt.MouseFocusReason)
            verify(target.activeFocus)
            verify(grabImage(root).equals(rest), "a click's focus draws no ring")

            start.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(target.activeFocus, "Tab reaches the control")
            tryVerify(() => !grabImage(root).equals(rest), 1000, "the ring shows")
            keyClick(Qt.Key_Space)
            verify(data.pressed(control, clicks), "Space presses it")
        }
    }
}

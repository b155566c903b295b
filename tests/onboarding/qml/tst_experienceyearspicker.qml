import QtQuick
import QtTest
import Pellora

// The years-of-experience menu by the keyboard: opened by Return or Space, closed by Escape
// with no choice made, and the keys back at the picker.
Item {
    id: root
    width: 400
    height: 600
    // As in the app's windows: Return, Enter and Space press the focused button.
    PressKeys { window: root.Window.window }

    Component {
        id: pickerComponent
        ExperienceYearsPicker {
            identifier: "experience"
            selectionText: "Choose"
            choiceTexts: ["0 years", "1 year", "2 years"]
        }
    }
    Component {
        id: spyComponent
        SignalSpy { signalName: "chosen" }
    }

    TestCase {
        name: "ExperienceYearsPicker"
        when: windowShown

        function test_escapeClosesTheMenuAndGivesTheKeysBack_data() {
            return [
                { tag: "opened by Return", key: Qt.Key_Return },
                { tag: "opened by Space", key: Qt.Key_Space }
            ]
        }
        function test_escapeClosesTheMenuAndGivesTheKeysBack(data) {
            const picker = createTemporaryObject(pickerComponent, root)
            const chosen = createTemporaryObject(spyComponent, root, { target: picker })
            const menu = findChild(picker, "experience.menu")
            picker.forceActiveFocus(Qt.TabFocusReason)
            keyClick(data.key)
            tryVerify(() => menu.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !menu.visible)
            tryVerify(() => picker.activeFocus, 1000, "the keys are back at the picker")
            compare(chosen.count, 0)
        }
    }
}

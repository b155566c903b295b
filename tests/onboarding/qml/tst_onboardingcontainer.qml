import QtQuick
import QtTest
import Pellora
import Pellora.Core

// The wizard's container over the real wizard view model: the keys of its footer.
Item {
    id: root
    width: 1040
    height: 800

    Component {
        id: containerComponent
        OnboardingContainerView { anchors.fill: parent }
    }

    TestCase {
        name: "OnboardingContainer"
        when: windowShown

        // On the second step, with a choice made there so that Continue is enabled too.
        function secondStep() {
            testWorld.resetAuthService()
            const wizard = testWorld.makeOnboardingWizard()
            const view = createTemporaryObject(containerComponent, root, { wizard: wizard })
            verify(view)
            // The account's gates never load here: the gate gives way to the form flow.
            testWorld.advanceClock(10)
            tryVerify(() => !wizard.showsFlagGate && wizard.displayedStep === "roles", 5000)
            wizard.toggleJobFunction(wizard.roleFamilies()[0].raw)
            wizard.goForward()
            tryVerify(() => wizard.position === 1 && wizard.showsBackButton, 5000)
            tryVerify(() => wizard.canContinue, 5000)
            return { wizard: wizard, view: view }
        }

        function test_returnActivatesTheFocusedButton_data() {
            return [{ tag: "Return", key: Qt.Key_Return }, { tag: "Enter", key: Qt.Key_Enter }]
        }
        // Return on the focused Back button goes back, never forward.
        function test_returnActivatesTheFocusedButton(data) {
            const t = secondStep()
            const back = findChild(t.view, "onboarding.container.back")
            verify(back.visible && back.enabled)
            back.forceActiveFocus(Qt.TabFocusReason)
            verify(back.activeFocus)
            keyClick(data.key)
            tryCompare(t.wizard, "position", 0)
            compare(t.wizard.displayedStep, "roles")
        }

        // Elsewhere on a question step Return still continues.
        function test_returnElsewhereContinues() {
            const t = secondStep()
            const step = t.wizard.displayedStep
            findChild(t.view, "onboarding.container.continue").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryVerify(() => t.wizard.position === 2 || t.wizard.displayedStep !== step, 5000)
        }
    }
}

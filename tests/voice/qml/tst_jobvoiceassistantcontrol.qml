import QtQuick
import QtTest
import Pellora
import Pellora.Core

// The talk/end control over the main window's real voice controller: the Talk button while
// idle, the capsule's face (its dot, status line and button all from the controller) once
// a call starts, and its one button leading back to Talk.
Item {
    id: root
    width: 480
    height: 120

    Component {
        id: controlComponent
        JobVoiceAssistantControl { x: 10; y: 10; width: 440 }
    }

    TestCase {
        name: "JobVoiceAssistantControl"
        when: windowShown

        function findChild(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children
            for (let i = 0; i < kids.length; ++i) {
                const found = findChild(kids[i], name)
                if (found)
                    return found
            }
            return null
        }

        function makeControl() {
            testWorld.resetAuthService()
            const shell = testWorld.makeMainViewModel()
            verify(shell)
            const controller = shell.jobVoiceAssistant
            verify(controller)
            const control = createTemporaryObject(controlComponent, root, { controller: controller, jobId: 4242 })
            verify(control)
            return control
        }

        function test_idleShowsOnlyTalk() {
            const control = makeControl()
            const talk = findChild(control, "job-voice-talk")
            const capsule = findChild(control, "job-voice-capsule")
            verify(talk.visible)
            verify(!capsule.visible)
            compare(control.implicitWidth, talk.implicitWidth)
            compare(control.implicitHeight, talk.implicitHeight)
            compare(control.talkHelpText, "Talk with Pellora about this job")
            compare(talk.Accessible.description, "Talk with Pellora about this job")
            compare(control.objectName, "job-voice-control")
        }

        function test_capsuleShowsTheControllersFace() {
            const control = makeControl()
            const controller = control.controller
            mouseClick(findChild(control, "job-voice-talk"))
            tryVerify(() => controller.phase !== JobVoiceAssistantController.Idle, 2000)
            const capsule = findChild(control, "job-voice-capsule")
            const status = findChild(control, "job-voice-status")
            const dot = findChild(control, "job-voice-dot")
            const button = findChild(control, "job-voice-end")
            verify(capsule.visible)
            verify(!findChild(control, "job-voice-talk").visible)
            compare(status.text, controller.statusText)
            compare(status.maximumLineCount, 1)
            compare(button.text, controller.phaseButtonTitle)
            tryVerify(() => Qt.colorEqual(dot.color, control.toneColor(controller.statusTone)), 1000)
            verify(capsule.width >= 7 + 7 + button.width)
            // Its one button always leads back to Talk (Cancel, End then the close, Dismiss).
            for (let i = 0; i < 3 && controller.phase !== JobVoiceAssistantController.Idle; ++i) {
                mouseClick(button)
                testWorld.advanceClock(11)
                testWorld.settle(500)
            }
            tryCompare(controller, "phase", JobVoiceAssistantController.Idle, 3000)
            verify(findChild(control, "job-voice-talk").visible)
            verify(!capsule.visible)
        }

        function test_longFailureStaysOnOneLine() {
            const control = makeControl()
            const controller = control.controller
            mouseClick(findChild(control, "job-voice-talk"))
            tryVerify(() => controller.phase !== JobVoiceAssistantController.Idle, 2000)
            const status = findChild(control, "job-voice-status")
            verify(status.width <= 260)
            compare(status.lineCount, 1)
            controller.endCall()
            testWorld.advanceClock(11)
        }
    }
}

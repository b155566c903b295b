import QtQuick
import QtTest
import Pellora
import Pellora.Core

// The talk/end control over the main window's real voice controller: only the Talk button
// while no call runs.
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

        // Starting a call from here would ask the machine for a microphone: the capsule's
        // phases are shown over fake peer connections by tst_jobvoicecontrolfaces.
        function test_idleControlFollowsNoCall() {
            const control = makeControl()
            compare(control.controller.phase, JobVoiceAssistantController.Idle)
            verify(control.idle)
            control.controller.endCall()
            compare(control.controller.phase, JobVoiceAssistantController.Idle)
            verify(findChild(control, "job-voice-talk").visible)
        }
    }
}

import QtQuick
import QtTest
import Pellora
import Pellora.Core
import "../../harness/KeyboardChecks.js" as KeyboardChecks
import "../../harness/TabWalk.js" as TabWalk

// The chat headers (the assistant's and the co-pilot's) by keyboard alone, over the real
// shell on the loopback backend with the job voice assistant switched on: Tab reaches the
// voice control and the header's buttons in reading order, each with its ring, and the keys
// stay in the voice control as its buttons give way to each other.
Item {
    id: root
    width: 900
    height: 600

    // As in the app's windows: Return presses the focused button.
    PressKeys { window: root.Window.window }

    Component {
        id: mainViewComponent
        MainView { anchors.fill: parent }
    }

    // Holds the keys while a picture without any ring is taken.
    Item { id: sink }

    TestCase {
        name: "ChatHeaderKeys"
        when: windowShown

        readonly property string jobsPath: "/api/roleseek/jobs"

        function cleanup() {
            testWorld.settle()
            root.width = 900
        }

        function shown(within, name) {
            let found = null
            tryVerify(() => (found = findChild(within, name)) !== null && found.visible && found.width > 0, 5000, name)
            return found
        }

        // The shell on the header of `data`, about one job, with a first message sent so that
        // the header's New chat shows.
        function openHeader(data) {
            root.width = data.width
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            testWorld.reply("GET", jobsPath, 200, { success: true, jobs: [
                { id: 7, title: "Product Manager", companyName: "Nimbus", companyId: 3, jobUrl: "https://jobs.example/7" }] })
            const shell = testWorld.makeMainViewModel()
            const view = createTemporaryObject(mainViewComponent, root, { shell: shell })
            verify(view)
            testWorld.setJobVoiceAssistantEnabled(true)
            verify(testWorld.settle())
            view.shell.sidebar.selectedJobId = 7
            data.show(view.shell)
            const header = shown(view, data.header)
            shown(header, "job-voice-talk")
            data.pane(view).send("Is it remote?")
            // The answer in, so that nothing on its way moves the keys during the test.
            verify(testWorld.settle())
            data.stops.forEach(name => shown(header, name))
            return { view: view, header: header }
        }

        // The capsule's width follows its status over a short animation: the button in it
        // moves until that ends.
        function waitForTheCapsule(header) {
            const capsule = findChild(header, "job-voice-capsule")
            tryVerify(() => !capsule.visible || capsule.implicitWidth === capsule.lineWidth, 2000, "the capsule at rest")
        }

        // `button` has the keys and shows it: the window around it is drawn otherwise once the
        // keys leave it. Gives the keys back to it as Tab would.
        function verifyKeysWithRing(button, what) {
            verify(button.activeFocus, what + " has the keys, not " + TabWalk.describe(TabWalk.activeFocusItem(button)))
            waitForItemPolished(button)
            const withKeys = KeyboardChecks.grabWindow(this, button)
            sink.forceActiveFocus()
            verify(KeyboardChecks.differAround(withKeys, KeyboardChecks.grabWindow(this, button), button),
                   what + " shows its ring")
            button.forceActiveFocus(Qt.TabFocusReason)
        }

        function test_headerKeys_data() {
            return [
                { tag: "assistant", width: 900, header: "chat.header",
                  show: shell => { shell.sidebar.mode = "pellora" },
                  pane: view => view.mainChat,
                  conversation: view => shown(view, "chat.conversation"),
                  stops: ["job-voice-talk", "chat-new-chat"] },
                { tag: "co-pilot", width: 1160, header: "copilot.header",
                  show: shell => {
                      shell.sidebar.mode = "jobs"
                      shell.toggleSidebar()
                      tryVerify(() => !shell.isSidebarVisible)
                      shell.toggleCoPilot()
                  },
                  pane: view => findChild(view, "mainwindow.copilot-pane").item.screen,
                  conversation: view => findChild(view, "mainwindow.copilot-pane").item,
                  stops: ["job-voice-talk", "copilot-new-chat", "copilot-close"] }
            ]
        }

        // Once round the window by Tab from Talk and back to it: the header's stops come in
        // reading order, each named, in view and with its ring, and none of its controls is
        // left out.
        function test_headerKeys(data) {
            const opened = openHeader(data)
            const talk = findChild(opened.header, "job-voice-talk")
            const round = TabWalk.walk(this, TabWalk.topOf(talk), talk)
            const inHeader = round.filter(stop => TabWalk.isInside(stop.item, opened.header))
            verify(inHeader.length > 0 && inHeader[inHeader.length - 1].item === talk,
                   "Tab comes back to Talk: " + round.map(stop => TabWalk.describe(stop.item)).join(", "))
            // The walk set out from Talk, so it came to Talk last.
            const stops = inHeader.slice(-1).concat(inHeader.slice(0, -1))
            compare(TabWalk.names(stops), data.stops)
            for (const stop of stops) {
                verify(stop.ring, TabWalk.describe(stop.item) + " shows that it has the keys")
                verify(stop.inView, TabWalk.describe(stop.item) + " is in view")
                verify(stop.item.Accessible.name.length > 0, TabWalk.describe(stop.item) + " is named")
            }
            compare(TabWalk.unreached(opened.header, stops).map(TabWalk.describe), [])
        }

        // New chat by keys empties the conversation, and so goes from the header: the keys go
        // on to the composer, where the new chat begins (not a control no longer shown).
        function test_newChatByKeysGivesTheComposerTheKeys_data() {
            const rows = []
            for (const header of test_headerKeys_data()) {
                for (const key of [{ name: "Space", code: Qt.Key_Space }, { name: "Return", code: Qt.Key_Return }])
                    rows.push(Object.assign({}, header, { tag: header.tag + ", " + key.name, key: key.code }))
            }
            return rows
        }
        function test_newChatByKeysGivesTheComposerTheKeys(data) {
            const opened = openHeader(data)
            const talk = findChild(opened.header, "job-voice-talk")
            const newChat = findChild(opened.header, data.stops[1])
            talk.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(newChat.activeFocus)
            keyClick(data.key)
            tryVerify(() => !newChat.visible)
            const input = findChild(data.conversation(opened.view), "chat-composer-input")
            verify(input.activeFocus, "the composer has the keys, not " + TabWalk.describe(TabWalk.activeFocusItem(input)))
        }

        function test_voiceControlKeepsTheKeys_data() {
            return test_headerKeys_data()
        }

        // Space on Talk starts a call: the capsule's button takes the keys (Cancel, then
        // Dismiss when the call fails for want of a microphone). Space on Dismiss brings Talk
        // back with them. Each time with the ring, as Tab brought them.
        function test_voiceControlKeepsTheKeys(data) {
            const opened = openHeader(data)
            const voice = opened.view.shell.jobVoiceAssistant
            const talk = findChild(opened.header, "job-voice-talk")
            talk.nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(talk.activeFocus)

            keyClick(Qt.Key_Space)
            const end = shown(opened.header, "job-voice-end")
            verify(!talk.visible)
            verify(end.activeFocus, "the capsule's button has the keys, not "
                   + TabWalk.describe(TabWalk.activeFocusItem(end)))
            tryCompare(voice, "phase", JobVoiceAssistantController.Failed)
            compare(end.text, "Dismiss")
            waitForTheCapsule(opened.header)
            verifyKeysWithRing(end, "Dismiss")

            keyClick(Qt.Key_Space)
            compare(voice.phase, JobVoiceAssistantController.Idle)
            verify(talk.visible)
            verifyKeysWithRing(talk, "Talk")
        }
    }
}

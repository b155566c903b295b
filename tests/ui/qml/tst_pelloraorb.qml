import QtQuick
import QtTest
import Pellora
import Pellora.Core

// The brand orb's one arrival pulse per process: not under reduced motion (which does not
// use it up), then the first pulsing orb shown breathes and every later one stays still.
Item {
    id: root
    width: 200
    height: 200

    Component { id: orbComponent; PelloraOrb {} }

    TestCase {
        name: "PelloraOrb"
        when: windowShown

        function test_arrivalPulsePlaysOncePerProcess() {
            verify(!PelloraOrbPulseSession.hasPlayedArrivalPulse)
            const still = createTemporaryObject(orbComponent, root, { size: 44 })
            verify(!still.showingPulse)
            verify(!PelloraOrbPulseSession.hasPlayedArrivalPulse)

            MotionPreferences.setReduceMotion(true)
            const reduced = createTemporaryObject(orbComponent, root, { size: 44, pulses: true })
            verify(!reduced.showingPulse)
            verify(!PelloraOrbPulseSession.hasPlayedArrivalPulse)
            MotionPreferences.setReduceMotion(false)

            const hidden = createTemporaryObject(orbComponent, root, { size: 44, pulses: true, visible: false })
            verify(!hidden.showingPulse)
            verify(!PelloraOrbPulseSession.hasPlayedArrivalPulse)

            const first = createTemporaryObject(orbComponent, root, { size: 44, pulses: true })
            verify(first.showingPulse)
            verify(PelloraOrbPulseSession.hasPlayedArrivalPulse)
            const second = createTemporaryObject(orbComponent, root, { size: 44, pulses: true })
            verify(!second.showingPulse)
            hidden.visible = true
            verify(!hidden.showingPulse)

            // The window closes and the orb is still again, at its own size.
            tryVerify(() => !first.showingPulse, 5000)
            compare(first.width, 44)
            MotionPreferences.followDesktop()
        }

        Component {
            id: beneathComponent
            MouseArea {
                property int clicks: 0
                width: 60; height: 60
                onClicked: ++clicks
                PelloraOrb { size: 40; anchors.centerIn: parent }
            }
        }
        // A click on the orb reaches what lies beneath it; assistive technology skips it.
        function test_clicksPassThrough() {
            const beneath = createTemporaryObject(beneathComponent, root)
            mouseClick(beneath, 30, 30)
            compare(beneath.clicks, 1)
            compare(beneath.children[0].Accessible.ignored, true)
        }
    }
}

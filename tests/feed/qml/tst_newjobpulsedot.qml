import QtQuick
import QtTest
import Pellora

Item {
    id: root
    width: 100
    height: 100

    Component { id: dotComponent; NewJobPulseDot {} }

    TestCase {
        name: "NewJobPulseDot"
        when: windowShown

        // The ring pulses a few times and then rests, so that a new job left on screen does
        // not keep the window drawing; it pulses again when it may start afresh.
        function test_pulsesAFewTimesThenRests() {
            const dot = createTemporaryObject(dotComponent, root)
            const pulse = findChild(dot, "pulse")
            verify(pulse)
            if (!dot.shouldPulse)
                skip("the test window is not active")
            compare(pulse.loops, 3)
            verify(pulse.running)
            pulse.complete()
            tryVerify(() => !pulse.running)
            compare(dot.children[1].scale, 1)
            compare(dot.children[1].opacity, 0.6)
            verify(dot.shouldPulse)
            verify(!pulse.running)
            dot.visible = false
            verify(!pulse.running)
            dot.visible = true
            verify(pulse.running)
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Pellora
import Pellora.Core
import "../../harness/KeyboardChecks.js" as KeyboardChecks

// The buttons that draw the keys' ring in their own face (a border, a colour) draw it for
// the keys only, as the kit's FocusRing does: a click's focus draws none, Tab's does.
Item {
    id: root
    width: 420
    height: 200

    Component {
        id: outreach
        OutreachButton { symbol: "envelope"; label: "Find email"; look: "bordered" }
    }
    Component {
        id: copyMini
        CopyMiniButton { value: "hello@example.com" }
    }
    Component {
        id: linkedIn
        LinkedInLinkButton { urlString: "https://www.linkedin.com/in/someone" }
    }
    Component {
        id: onboardingPrimary
        OnboardingPrimaryButton { text: "Continue" }
    }

    TestCase {
        name: "ButtonRings"
        when: windowShown

        function test_aClickDrawsNoRingTabDoes_data() {
            return [
                { tag: "outreach button", component: outreach },
                { tag: "copy button", component: copyMini },
                { tag: "LinkedIn button", component: linkedIn },
                { tag: "onboarding primary button", component: onboardingPrimary },
            ]
        }
        function test_aClickDrawsNoRingTabDoes(data) {
            // A stop before it, for Tab to come from.
            const before = createTemporaryQmlObject("import QtQuick.Controls.Basic; Button { text: \"Before\" }", root)
            const control = createTemporaryObject(data.component, root, { x: 20, y: before.height + 20 })
            verify(control)
            waitForItemPolished(control)
            KeyboardChecks.verifyTabReachesWithARing(this, control, control)
        }
    }
}

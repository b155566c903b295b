import QtQuick
import QtTest
import Pellora
import Pellora.Core

// Renders the main window with the apply-confirmation card and the toasts over the fake
// backend (the running app reaches these only after an hour's follow-up or a triage) and
// saves each picture into the working directory for docs/screenshots. Not part of the
// suite: run it by hand,
//   tst_qml -input tests/mainwindow/screens
Item {
    id: root
    width: 1500
    height: 900

    Component {
        id: mainViewComponent
        MainView { anchors.fill: parent }
    }

    TestCase {
        name: "MainWindowScreens"
        when: windowShown

        function save(item, file) {
            let saved = false
            item.grabToImage(result => { result.saveToFile(file); saved = true })
            tryVerify(() => saved)
        }

        function test_applyCardAndToasts() {
            testWorld.resetAuthService()
            testWorld.resetShell({ onboarded: true, featureTutorialCompleted: true })
            const shell = testWorld.makeMainViewModel()
            const view = createTemporaryObject(mainViewComponent, root, { shell: shell })
            shell.dismissSidebarCoachMark()
            testWorld.presentApplyPrompt(shell, 5, "Senior Product Designer", "Northwind Labs", 87)
            testWorld.presentActionToast(shell, 3, "check_later", "Product Manager, Growth")
            shell.showInfoToast("Your preferences were saved. New matches will appear in New Jobs.")
            waitForRendering(view)
            wait(400) // the toasts' entrance
            save(view, "mainwindow-apply-card-and-toasts.png")
        }
    }
}

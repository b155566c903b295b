import QtQuick
import Pellora
import Pellora.Core

// "Pellora Tour": the feature tour as a replay from the Help menu, whatever the onboarding
// state. Its window carries the tour window's name, so the practice's keys are taken here
// and nowhere else. The tour is made each time the window is shown and goes when it is
// closed: a replay starts on its first step, and a closed one (by Done, Close tour or the
// window's own close button) acts on nothing more.
SingleWindow {
    id: window

    readonly property bool isReplay: true
    readonly property string entrySource: "help"
    // The store the replay reports to and whose clock it runs on; the shared one when null.
    property QtObject appState: null
    readonly property Item tour: tourLoader.item

    objectName: FeatureTutorialWindowCoordinator.identifier
    title: qsTr("Pellora Tour")
    width: 820
    height: 760
    contentMinimumSize: Qt.size(760, 680)

    // The tour goes on `closing`: the window's visibility is not told to QML until it is
    // shown again (a closed window would keep its tour, and its step, to be reopened on).
    onClosing: tourLoader.active = false
    onVisibleChanged: if (visible) tourLoader.active = true

    Loader {
        id: tourLoader
        anchors.fill: parent
        active: false
        focus: true
        sourceComponent: FeatureTutorialView {
            appState: window.appState
            isReplay: window.isReplay
            entrySource: window.entrySource
            onReplayFinished: window.close()
        }
    }
}

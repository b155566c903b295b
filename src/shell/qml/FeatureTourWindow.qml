import QtQuick
import Pellora

// "Pellora Tour": the feature tour as a replay from the Help menu, whatever the
// onboarding state.
SingleWindow {
    id: window

    readonly property bool isReplay: true
    readonly property string entrySource: "help"

    objectName: "feature-tour"
    title: qsTr("Pellora Tour")
    width: 820
    height: 760
    minimumWidth: 760
    minimumHeight: 680

    ScreenPlaceholder {
        anchors.fill: parent
        title: qsTr("Pellora Tour")
    }
}

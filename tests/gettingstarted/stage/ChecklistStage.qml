import QtQuick
import Pellora
import Pellora.Core

// The checklist as the main window hosts it: the panel at the top of the bottom-right stack
// (12 from the right edge, 40 from the bottom) at z 20,
// made while its model says it is presented. Go's sidebar jumps are recorded; the palette
// toggle records its use in the store, as the real palette does when it opens; clicks that
// fall through the panel are counted.
Item {
    id: stage

    required property OnboardingChecklistModel checklist
    property var sections: []
    property int paletteToggles: 0
    // Clicks that reached the screen beneath the panel.
    property int clicksBeneath: 0
    readonly property Item panel: layer.item

    width: 900
    height: 700

    // Keys press its buttons as in the app's windows.
    PressKeys { window: stage.Window.window }
    KeysKeeper { window: stage.Window.window }

    Connections {
        target: stage.checklist
        function onNavigateToSection(section) { stage.sections = stage.sections.concat([section]) }
        function onOpenCommandPaletteRequested() {
            stage.paletteToggles += 1
            stage.checklist.store.recordCommandPaletteUsed()
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: stage.clicksBeneath += 1
    }
    Loader {
        id: layer
        objectName: "panelLayer"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 12
        anchors.bottomMargin: 40
        z: 20
        active: stage.checklist.presented
        sourceComponent: OnboardingPanelView { checklist: stage.checklist }
    }
}

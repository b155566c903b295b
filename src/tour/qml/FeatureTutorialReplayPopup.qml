import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Pellora
import Pellora.Core

// A replay of the tour as a modal popup over its host window (the main window's what's-new
// sheet, the settings replay): only the tour's own Done or Close tour ends it, which
// `replayFinished` reports for the host to close it. The tour is made each time the popup
// opens and goes when it closes, so a replay always starts on its first step and a closed
// one acts on nothing. It asks for `minimumWidth` by `minimumHeight` and takes what the
// window has when that is less.
Popup {
    id: popup
    PopupFocusReturn { popup: popup }

    property QtObject appState: null
    // "whats_new" or "settings".
    property string entrySource: "settings"
    property real minimumWidth: 760
    property real minimumHeight: 680
    readonly property Item tour: tourLoader.item

    signal replayFinished()

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(minimumWidth, parent ? parent.width - 24 : minimumWidth)
    height: Math.min(minimumHeight, parent ? parent.height - 24 : minimumHeight)
    modal: true
    focus: true
    padding: 0
    // The what's-new sheet is not closed by the popup itself, which would leave its host
    // showing it: Escape ends the tour as Close tour does, for the host to close it. The
    // settings screen's replay closes by Escape, as its other sheets do.
    closePolicy: entrySource === "whats_new" ? Popup.NoAutoClose : Popup.CloseOnEscape
    background: Rectangle {
        radius: 12
        color: Theme.bgBase
        border.width: 1
        border.color: Theme.borderDefault
    }
    contentItem: Loader {
        id: tourLoader
        objectName: "feature-tutorial-replay-popup"
        focus: true
        Keys.onEscapePressed: (event) => {
            event.accepted = popup.entrySource === "whats_new" && !!popup.tour
            // A replay's Close tour, or its Done on the last step: both end it alike.
            const controller = popup.tour ? popup.tour.controller : null
            if (!event.accepted)
                return
            if (controller.showsSkip)
                controller.skip()
            else
                controller.proceed()
        }
        // The popup's own node, the dialog a reader meets, is named as the tour's window is.
        Component.onCompleted: parent.Accessible.name = qsTr("Pellora Tour")
    }

    // Made from its address each time the popup opens, and gone when it closes: the tour's
    // screens are read when a replay first opens, not with every window that can offer one
    // (the main window's what's-new sheet is made for the invitation alone).
    function followVisibility() {
        if (visible)
            tourLoader.setSource(Qt.resolvedUrl("FeatureTutorialView.qml"),
                                 { appState: appState, isReplay: true, entrySource: entrySource })
        else
            tourLoader.source = ""
    }
    onVisibleChanged: followVisibility()
    Component.onCompleted: followVisibility()

    Connections {
        target: tourLoader.item
        function onReplayFinished() { popup.replayFinished() }
    }
}

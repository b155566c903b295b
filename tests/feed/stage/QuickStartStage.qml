import QtQuick
import Pellora
import Pellora.Core

// The strips above the job rows, where New Jobs hosts the quick-start card, over a real job
// list controller and store.
Item {
    id: stage

    required property JobListController controller
    property var appState: null

    width: 420
    height: 640

    // Keys press its buttons as in the app's windows.
    PressKeys { window: stage.Window.window }
    KeysKeeper { window: stage.Window.window }

    JobListBanners {
        objectName: "banners"
        controller: stage.controller
        appState: stage.appState
    }
}

import QtQuick
import Pellora
import Pellora.Core

// Where a screen opens the synced application profile: present() shows the sheet with a
// fresh view model and loads it; closing the sheet drops both, so a reply that comes later
// changes nothing. One sheet at a time.
Item {
    id: host

    // Makes the view model of one presentation, as a child of `owner` so that it goes with
    // the sheet. By default over the shared client.
    property var makeViewModel: function(owner) { return defaultModel.createObject(owner) }
    // The sheet on screen, or null.
    property ApplicationAgentProfileView presented: null

    // The server accepted a save made in the sheet (the sheet stays open).
    signal saved()

    function present() {
        if (presented)
            return presented
        const sheet = sheetComponent.createObject(host)
        sheet.viewModel = makeViewModel(sheet)
        presented = sheet
        sheet.open()
        return sheet
    }

    Component {
        id: defaultModel
        ApplicationAgentProfileViewModel {}
    }
    // Its handlers go with it: a sheet still open when the window goes is destroyed with the
    // host, without a closing handler that would outlive the host's scope.
    Component {
        id: sheetComponent
        ApplicationAgentProfileView {
            id: sheet
            onSaved: host.saved()
            onClosed: {
                if (host.presented === sheet)
                    host.presented = null
                sheet.destroy()
            }
        }
    }
}

import QtQuick
import Pellora
import Pellora.Core

// The detail column's pane for the network section, with its own screen model. Loaded by
// address when first shown and kept (see DetailColumn), so its search and scroll outlive a
// switch to another section; each return asks afresh for what it shows, which an import
// made elsewhere may have changed.
NetworkHomeView {
    // The detail column that shows this pane.
    required property DetailColumn detailColumn

    model: NetworkHomeModel { reloadsWhenShownAgain: true }
    onOpenJobs: detailColumn.sidebar.setSection("newJobs", true, true)
}

import QtQuick
import Pellora
import Pellora.Core

// The detail column's pane for the network section, with its own screen model. Loaded by
// address when first shown and kept (see DetailColumn), so what it loaded is not asked
// for again when the section comes back.
NetworkHomeView {
    // The detail column that shows this pane.
    required property DetailColumn detailColumn

    model: NetworkHomeModel {}
    onOpenJobs: detailColumn.sidebar.setSection("newJobs", true, true)
}

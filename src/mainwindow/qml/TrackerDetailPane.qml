import QtQuick
import Pellora
import Pellora.Core

// The detail column's pane for the tracker: the selected tracked job, following the
// selection. Loaded by address when a tracked job is first selected (see DetailColumn).
TrackerDetailView {
    id: pane

    // The detail column that shows this pane.
    required property DetailColumn detailColumn

    controller: TrackerDetailController {
        jobId: pane.detailColumn.sidebar.detailJobId !== undefined ? pane.detailColumn.sidebar.detailJobId : -1
    }
}

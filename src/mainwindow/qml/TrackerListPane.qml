import QtQuick
import Pellora
import Pellora.Core

// The list column's pane for the tracker: the stage picker over the tracked jobs of the
// picked stage; a selected job opens in the detail column. Loaded by address when the
// tracker is shown (see ContentColumn).
Column {
    id: pane

    // The list column that shows this pane.
    required property ContentColumn listColumn

    TrackerStagePicker {
        id: trackerStages
        x: 16
        width: parent.width - 32
        topPadding: 10
        bottomPadding: 2
    }
    TrackerListView {
        id: trackedJobs
        width: parent.width
        height: parent.height - trackerStages.height
        controller: TrackerListController { stage: trackerStages.stage }
        onJobSelected: (jobId) => pane.listColumn.sidebar.selectJob(jobId)
    }
    // The list follows the window's job: when the detail empties under it (the section
    // changed and came back), its row stops being the chosen one.
    Connections {
        target: pane.listColumn.sidebar
        function onDetailJobIdChanged() {
            if (pane.listColumn.sidebar.detailJobId === undefined)
                trackedJobs.controller.clearSelection()
        }
    }
}

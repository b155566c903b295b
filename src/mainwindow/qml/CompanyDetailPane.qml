import QtQuick
import Pellora
import Pellora.Core

// The detail column's pane for the selected company, with its own path of opened jobs.
// Loaded by address, afresh for each selected company (see DetailColumn).
CompanyDetailView {
    id: companyView

    // The detail column that shows this pane.
    required property DetailColumn detailColumn

    // As the column's own job detail: a tour sheet, the focus filter panel or the
    // getting-started card over the screen keeps the keys from the company's job.
    suppressesJobShortcuts: MainWindowCoordinator.suppressesJobActionShortcuts

    // The job open inside the company is the co-pilot's and the voice assistant's job until
    // the user goes back or the company screen goes.
    readonly property var shownJobId: jobPath.length > 0 ? jobPath[jobPath.length - 1] : undefined
    property var handedJobId: undefined
    function handOver() {
        if (handedJobId === shownJobId)
            return
        if (handedJobId !== undefined)
            detailColumn.shell.coPilot.leaveCompanyDetailJob(handedJobId)
        handedJobId = shownJobId
        if (shownJobId !== undefined)
            detailColumn.shell.coPilot.showCompanyDetailJob(shownJobId)
    }
    onShownJobIdChanged: handOver()
    // As from the main job detail: the profile section, where the resumes are.
    onResumeRequested: detailColumn.sidebar.selectedSection = "profile"
    Component.onDestruction: {
        if (handedJobId !== undefined)
            detailColumn.shell.coPilot.leaveCompanyDetailJob(handedJobId)
    }
    viewModel: CompanyDetailBrowseViewModel {
        Component.onCompleted: showSelectedCompanyOf(companyView.detailColumn.sidebar)
    }
}

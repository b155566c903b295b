import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The job detail screen of one job: the loading skeleton, the job, its error card, or the
// empty face. Shown in the main window's detail column and inside a company's screen
// (`showBackButton`: a back chevron, Esc and Ctrl+[ go back).
Rectangle {
    id: view

    property var jobId
    property bool showBackButton: false
    // Set while another panel owns the job-action keys.
    property bool suppressesShortcuts: false
    property var actionToast: null
    // The navigation model: the list row of the opened job stands in for it while its detail
    // loads. None: the loading face until the detail answers.
    property SidebarViewModel sidebar: null
    // The screen's state; tests hand in one built over their backend.
    property JobDetailScreen screen: JobDetailScreen {}
    readonly property var job: screen.job
    // Read once per change: each read of the screen's lists and maps builds a new copy.
    readonly property var sponsorship: screen.sponsorship
    readonly property var timelineRows: screen.timelineRows

    signal backRequested()
    // The connections' readiness sheet asked for the user's resume and profile.
    signal resumeRequested()

    color: Theme.bgBase

    Binding { target: view.screen; property: "jobId"; value: view.jobId }
    Binding { target: view.screen; property: "showBackButton"; value: view.showBackButton }
    Binding { target: view.screen; property: "suppressesShortcuts"; value: view.suppressesShortcuts }
    Binding { target: view.screen; property: "actionToast"; value: view.actionToast }
    Binding { target: view.screen; property: "sidebar"; value: view.sidebar }
    Binding { target: view.screen; property: "window"; value: view.Window.window }
    Connections {
        target: view.screen
        function onBackRequested() { view.backRequested() }
    }
    // Keys and loading only while the screen is on view.
    Component.onCompleted: if (visible) screen.appear()
    Component.onDestruction: screen.disappear()
    // While the job on view, its description, its sponsorship sentence and the people at its
    // company come in, the content renames and makes dozens of nodes; a notice meanwhile (the
    // toast of the triage that brought the next job) waits until they are in, not to be lost
    // among their events.
    readonly property bool settling: visible && (screen.face === "loading" || screen.viewModel.descriptionState === "loading"
                                                 || screen.findsSponsorship || screen.connections.list.isLoading)
    onSettlingChanged: AccessibleEvents.hold(view, settling)
    onVisibleChanged: visible ? screen.appear() : screen.disappear()
    // Another job starts at the top, however it came (a click, a reload, an undo, a section
    // or filter change): the previous job's offset means nothing in it.
    onJobIdChanged: {
        deferredScroll.stop()
        connectionsScroll.stop()
        content.cancelFlick()
        content.contentY = 0
    }

    Shortcut {
        enabled: view.showBackButton && view.visible
        sequence: "Ctrl+["
        onActivated: view.backRequested()
    }

    // The states below are made when first shown; the skeleton only if the job is still
    // loading when the next frame begins.
    ShownLoader {
        objectName: "job-detail.loading-state"
        anchors.fill: parent
        shown: view.screen.face === "loading"
        waitsForFrame: true
        sourceComponent: JobDetailLoadingView {}
    }

    ShownLoader {
        objectName: "job-detail.error"
        anchors.fill: parent
        shown: view.screen.face === "error"
        sourceComponent: EmptyStateView {
            icon: "exclamationmark.triangle"
            title: qsTr("Couldn't load this job")
            subtitle: view.screen.viewModel.errorMessage
            highlights: [qsTr("Your existing data is safe"), qsTr("Retry usually fixes temporary sync issues")]
            primaryActionTitle: qsTr("Retry")
            primaryActionIcon: "arrow.clockwise"
            onPrimaryAction: view.screen.retry()
        }
    }

    ShownLoader {
        objectName: "job-detail.empty"
        anchors.fill: parent
        shown: view.screen.face === "empty"
        sourceComponent: EmptyStateView {
            icon: "doc.text.magnifyingglass"
            title: qsTr("Select a job to view details")
            subtitle: qsTr("Pick any job in the center list to see role details, actions, and connections.")
            highlights: [qsTr("Use the filter chips to narrow down results"), qsTr("Open a job to mark Applied, Check Later, or Not Interested")]
        }
    }

    Flickable {
        id: content
        objectName: "job-detail.content"
        anchors.fill: parent
        visible: view.screen.face === "job"
        clip: true
        contentHeight: sections.implicitHeight
        ScrollBar.vertical: ScrollBar {}
        // Tab walks on below the fold (the people at the company, their rows): the detail
        // follows the keys there, as the profile and the tracker detail do.
        FocusInView { target: content }

        ColumnLayout {
            id: sections
            width: content.width
            spacing: 0

            JobDetailHeader {
                id: header
                Layout.fillWidth: true
                screen: view.screen
                job: view.job
                showBackButton: view.showBackButton
                onBackRequested: view.backRequested()
                onConnectionsChipTapped: view.scrollToConnections()
            }
            Divider {}

            SponsorshipEvidenceSection {
                visible: view.sponsorship.title !== undefined
                Layout.fillWidth: true
                Layout.margins: 16
                sponsorship: view.sponsorship
                onViewInDescription: view.viewInDescription()
            }
            Divider { visible: view.sponsorship.title !== undefined }

            JobActionsBar {
                id: actionsBar
                Layout.fillWidth: true
                job: view.job
                isNoLongerAvailable: view.screen.isUnavailable
                showCompanyJobsCTA: view.showBackButton
                onActionTapped: (action) => view.screen.tapAction(action)
                onOpenBrowser: view.screen.openInBrowser()
                onViewCompanyJobs: view.screen.navigateToCompany("action_bar_unavailable")
            }
            Divider {}

            Rectangle {
                objectName: "job-detail.status-error"
                visible: view.screen.viewModel.statusActionError.length > 0
                Layout.fillWidth: true
                implicitHeight: statusError.implicitHeight + 16
                color: Theme.withOpacity(Theme.danger, 0.12)
                RowLayout {
                    id: statusError
                    x: 16
                    y: 8
                    width: parent.width - 32
                    spacing: 6
                    SymbolImage { name: "exclamationmark.triangle"; size: 12; color: Theme.danger }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: view.screen.viewModel.statusActionError
                        font: Theme.captionFont
                        color: Theme.textPrimary
                        wrapMode: Text.WordWrap
                    }
                }
            }

            ApplicationStorySection {
                id: story
                visible: view.timelineRows.count > 0
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                rows: view.timelineRows
            }
            Divider { visible: view.timelineRows.count > 0 }

            MatchScoreView {
                id: match
                visible: view.screen.showsMatch
                Layout.fillWidth: true
                Layout.margins: 16
                analysis: view.screen.match
            }
            Divider { visible: view.screen.showsMatch }

            // The description of a job opened from its list row, on its way.
            ColumnLayout {
                objectName: "job-detail.description-loading"
                visible: view.screen.viewModel.descriptionState === "loading"
                Layout.fillWidth: true
                Layout.margins: 16
                spacing: 8
                SkeletonBlock { implicitWidth: 120; implicitHeight: 12 }
                SkeletonBlock { Layout.fillWidth: true; implicitHeight: 180; cornerRadius: 8 }
            }
            JobDescriptionView {
                id: description
                objectName: "job-intelligence-description"
                visible: view.screen.viewModel.descriptionState === "available"
                Layout.fillWidth: true
                Layout.margins: 16
                text: view.screen.descriptionContent
                isHTML: view.screen.descriptionIsHTML
                provenanceLabel: view.screen.provenanceLabel
                highlight: view.screen.highlight
                prepared: view.screen.preparedDescriptions
            }
            JobDescriptionUnavailableView {
                id: unavailableCard
                objectName: "job-detail.description-unavailable"
                visible: view.screen.viewModel.descriptionState === "unavailable"
                Layout.fillWidth: true
                Layout.margins: 16
                // The job's company only while the card shows, for the same reason.
                companyName: visible ? view.job.companyName || "" : ""
                isInactive: view.screen.isUnavailable
                listingUrl: view.job.hasUsableLink ? view.job.jobUrl : ""
                onViewOpenRolesRequested: view.screen.navigateToCompany("action_bar_unavailable")
            }
            Divider { visible: view.screen.viewModel.descriptionState === "unavailable" }
            Divider { visible: view.screen.viewModel.descriptionState === "available" }

            // Last, under the description: the people the user knows at the company, or the
            // invitation to import them; what the header's chip scrolls to.
            Item {
                id: connectionsAnchor
                objectName: "connectionsAnchor"
                readonly property string kind: view.screen.connections.content
                visible: kind.length > 0
                Layout.fillWidth: true
                implicitHeight: connectionsLoader.item ? connectionsLoader.item.implicitHeight + connectionsLoader.y * 2 : 0
                Loader {
                    id: connectionsLoader
                    readonly property int inset: connectionsAnchor.kind === "section" ? 16 : 0
                    x: inset
                    y: inset
                    width: connectionsAnchor.width - 2 * inset
                    sourceComponent: connectionsAnchor.kind === "prompt" ? importPrompt
                                   : connectionsAnchor.kind === "notice" ? importNotice
                                   : connectionsAnchor.kind === "section" ? connectionsSection : null
                }
            }

            // Clear of the co-pilot's floating button, which stands over the pane's foot.
            Item { Layout.preferredHeight: Theme.floatingButtonClearance }
        }
    }

    Component {
        id: importPrompt
        JobNetworkImportPrompt {
            companyName: view.job.companyName || ""
            onImportRequested: view.screen.connections.openNetworkImport()
            onExportRequested: view.screen.connections.openLinkedInExport()
            onDismissed: view.screen.connections.dismissNetworkImportPrompt()
        }
    }
    Component {
        id: importNotice
        JobNetworkImportResultNotice {
            companyName: view.job.companyName || ""
            storedCount: view.screen.connections.noticeStoredCount
        }
    }
    Component {
        id: connectionsSection
        JobConnectionsSection {
            list: view.screen.connections.list
            companyName: view.job.companyName || ""
            jobUrl: view.job.jobUrl || ""
            onOpenResume: view.openResume()
        }
    }
    // The import sheet, opened when the prompt's import is pressed, with a fresh controller
    // each time; any way of closing it ends that import. It is loaded by address the first
    // time and kept from then on: naming its type here would have every job detail read its
    // code, and most never show it.
    Loader {
        id: importSheet
        readonly property bool presented: view.screen.connections.importController !== null

        // Opens the sheet while an import is presented and closes it when that ends; makes
        // it first if need be, and opens it once it is made.
        function follow() {
            if (!item) {
                if (presented)
                    setSource(Qt.resolvedUrl("../../network/qml/NetworkImportSheet.qml"),
                              { objectName: "job-detail.import-sheet" })
                return
            }
            if (presented && !item.visible)
                item.open()
            else if (!presented && item.visible)
                item.close()
        }

        onPresentedChanged: follow()
        onLoaded: {
            item.controller = Qt.binding(() => view.screen.connections.importController)
            follow()
        }
        Component.onCompleted: follow()
    }
    Connections {
        target: importSheet.item
        function onClosed() { view.screen.connections.closeNetworkImport() }
    }

    NumberAnimation {
        id: connectionsScroll
        target: content
        property: "contentY"
        duration: 400
        easing.type: Easing.InOutQuad
    }
    // The readiness sheet's profile button: the profile section, where the resumes are, in
    // the main window; a host may also listen to `resumeRequested`.
    function openResume() {
        view.resumeRequested()
        if (view.sidebar)
            view.sidebar.selectedSection = "profile"
    }
    function scrollToConnections() {
        if (!connectionsAnchor.visible)
            return
        connectionsScroll.stop()
        connectionsScroll.to = Math.max(0, Math.min(connectionsAnchor.y, content.contentHeight - content.height))
        connectionsScroll.start()
    }

    // Sections rise in one after another each time the content appears; the sponsorship
    // section and the dividers appear without motion.
    JobDetailEntrance { target: header; delay: 0; appeared: view.screen.contentAppeared }
    JobDetailEntrance { target: actionsBar; delay: 50; appeared: view.screen.contentAppeared }
    JobDetailEntrance { target: story; delay: 60; appeared: view.screen.contentAppeared }
    JobDetailEntrance { target: match; delay: 100; appeared: view.screen.contentAppeared }
    JobDetailEntrance { target: description; delay: 200; appeared: view.screen.contentAppeared }
    JobDetailEntrance { target: unavailableCard; delay: 200; appeared: view.screen.contentAppeared }

    // Brings the sponsorship sentence into view and pulses it; until the description has
    // found it, scrolls to the description and looks again every 250 ms, four times.
    function viewInDescription() {
        deferredScroll.stop()
        deferredScroll.attempts = 0
        view.screen.highlight.pulse()
        if (view.screen.highlight.located && view.screen.highlight.hasYOffset) {
            scrollToHighlight()
            return
        }
        content.contentY = Math.max(0, Math.min(description.y, content.contentHeight - content.height))
        deferredScroll.start()
    }
    function scrollToHighlight() {
        const target = description.y + description.highlightAnchorY - content.height / 2
        content.contentY = Math.max(0, Math.min(target, content.contentHeight - content.height))
    }
    Timer {
        id: deferredScroll
        property int attempts: 0
        interval: 250
        repeat: true
        onTriggered: {
            if (view.screen.highlight.located && view.screen.highlight.hasYOffset) {
                stop()
                view.screen.highlight.pulse()
                view.scrollToHighlight()
            } else if (++attempts >= 4) {
                stop()
            }
        }
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.borderSubtle
    }
}

import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The detail column: the conversation in the assistant mode; in the jobs mode the
// section's detail screen (or its empty state), with the co-pilot docked beside it while
// the window has room. Only the job detail, which a signed-in start shows first, and the
// empty states are named here; the other panes are files loaded by address when first
// shown, since naming their views would have the engine read the compiled code of each,
// and of all they use, before the main shell could be made.
Rectangle {
    id: column

    required property MainViewModel shell
    // The window's main chat, once the assistant has been shown.
    property ChatScreen chat: null
    readonly property var sidebar: shell.sidebar
    readonly property string section: sidebar.selectedSection
    readonly property bool isJobSection: shell.isJobSection
    readonly property bool isCompanySection: shell.isCompanySection
    readonly property bool showsResumePane: section === "profile" || section === "resume"
    // Preferences has no row of its own; selected, it is the settings screen.
    readonly property bool showsSettingsPane: section === "settings" || section === "preferences"
    readonly property ProfileViewModel profile: ProfileViewModel {}
    readonly property SettingsViewModel settings: SettingsViewModel { appState: column.shell.appState }

    // The empty detail of each job folder; its button selects the target folder.
    readonly property var emptyStates: ({
        newJobs: { icon: "tray.full", title: qsTr("Choose a job to get started"),
                   subtitle: qsTr("Open a listing from the center column, then press %1 to triage fast.").arg(ShortcutCatalog.triageKeysText.replace(/, ([^,]*)$/, ", or $1")),
                   highlights: [qsTr("A marks it Applied"), qsTr("S sends it to Check Later"), qsTr("D sends it to Not Interested")],
                   action: qsTr("Open Check Later"), actionIcon: "clock.badge.questionmark", target: "checkLater" },
        bestMatch: { icon: "sparkles", title: qsTr("Open a top match"),
                     subtitle: qsTr("Best Match ranks your inbox by fit, strongest first."),
                     highlights: [qsTr("Use this view when you want quality over volume"), qsTr("Actions still route to Applying, Check Later, and Not Interested")],
                     action: qsTr("Open New Jobs"), actionIcon: "tray.full", target: "newJobs" },
        checkLater: { icon: "clock.badge.questionmark", title: qsTr("Choose a saved job"),
                      subtitle: qsTr("Select any role to continue where you left off."),
                      highlights: [qsTr("This is your low-pressure review queue"), qsTr("Use it for jobs you want to revisit")],
                      action: qsTr("Open New Jobs"), actionIcon: "tray.full", target: "newJobs" },
        // The follow-up asks after one hour, so the promise says so.
        applying: { icon: "paperplane.circle", title: qsTr("No jobs in Applying"),
                    subtitle: qsTr("When you press Applying, jobs move here automatically."),
                    highlights: [qsTr("After about an hour, we’ll ask if you actually applied"), qsTr("Confirming moves the job to Applied")],
                    action: qsTr("Open New Jobs"), actionIcon: "tray.full", target: "newJobs" },
        applied: { icon: "checkmark.circle", title: qsTr("No confirmed applications yet"),
                   subtitle: qsTr("Confirmed applications are grouped here."),
                   highlights: [qsTr("Keep saved roles in Check Later"), qsTr("Mark roles Applied after you submit")],
                   action: qsTr("Open Check Later"), actionIcon: "clock.badge.questionmark", target: "checkLater" },
        notInterested: { icon: "hand.thumbsdown", title: qsTr("No skipped jobs"),
                         subtitle: qsTr("Jobs you skip appear here so your inbox stays clean."), highlights: [],
                         action: qsTr("Open New Jobs"), actionIcon: "tray.full", target: "newJobs" }
    })
    // Every job folder has its own; the empty state shows only in one, and its kept view
    // reads New Jobs' while another section is on view.
    readonly property var emptyState: emptyStates[section] ?? emptyStates.newJobs

    // The job the pane shows: the sidebar's, except that on a switch from one job folder to
    // another it follows a frame later. The switch's first frame then draws the folder's
    // rows alone, and the job's detail, the larger paint, comes in the next one.
    property var shownDetailJobId: sidebar.detailJobId
    property bool holdsDetail: false
    property string previousSection: section
    onSectionChanged: {
        const fromJobFolder = shell.isJobSectionValue(previousSection)
        previousSection = section
        const window = column.Window.window
        if (holdsDetail || !fromJobFolder || !shell.isJobSectionValue(section) || !window || !window.visible || !column.visible)
            return
        // Frozen at the job on view: the sidebar tells of the next folder's job only as the
        // switch ends, after this.
        shownDetailJobId = shownDetailJobId
        holdsDetail = true
        window.frameSwapped.connect(column.releaseDetail)
    }
    onVisibleChanged: if (!visible) releaseDetail()
    function releaseDetail() {
        if (!holdsDetail)
            return
        const window = column.Window.window
        if (window)
            window.frameSwapped.disconnect(column.releaseDetail)
        holdsDetail = false
        shownDetailJobId = Qt.binding(() => column.sidebar.detailJobId)
    }

    objectName: "mainwindow.detail-column"
    color: Theme.bgBase

    Loader {
        objectName: "mainwindow.chat"
        anchors.fill: parent
        visible: column.sidebar.mode === "pellora"
        active: column.chat !== null
        Component.onCompleted: setSource(Qt.resolvedUrl("ChatConversationPane.qml"), { detailColumn: column })
    }

    RowLayout {
        anchors.fill: parent
        visible: column.sidebar.mode === "jobs"
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ShownLoader {
                objectName: "mainwindow.empty-detail"
                anchors.fill: parent
                shown: column.isJobSection && column.shownDetailJobId === undefined
                sourceComponent: EmptyStateView {
                    icon: column.emptyState.icon
                    title: column.emptyState.title
                    subtitle: column.emptyState.subtitle
                    highlights: column.emptyState.highlights
                    primaryActionTitle: column.emptyState.action
                    primaryActionIcon: column.emptyState.actionIcon
                    // Through the property, so the model's section-change rules apply.
                    onPrimaryAction: column.sidebar.selectedSection = column.emptyState.target
                }
            }
            // Made for the first job it shows, on the turn after the frame that shows the
            // rows that job came with: a signed-in start draws the feed without waiting for
            // the detail's making, the screen with the most to make.
            ShownLoader {
                anchors.fill: parent
                shown: column.isJobSection && column.shownDetailJobId !== undefined
                followsFrame: true
                sourceComponent: JobDetailView {
                    objectName: "mainwindow.job-detail"
                    jobId: column.shownDetailJobId
                    sidebar: column.sidebar
                    actionToast: column.shell.actionToast
                    suppressesShortcuts: MainWindowCoordinator.suppressesJobActionShortcuts
                }
            }
            ShownLoader {
                objectName: "mainwindow.empty-company"
                anchors.fill: parent
                shown: column.isCompanySection && column.sidebar.selectedCompany === undefined
                sourceComponent: EmptyStateView {
                    icon: "building.2"
                    title: qsTr("Pick a company to explore")
                    subtitle: qsTr("Select a company in the center column to see all current openings.")
                    highlights: [qsTr("See PM-specific openings at each company"), qsTr("Open any role to review details and take action")]
                    primaryActionTitle: qsTr("Open New Jobs")
                    primaryActionIcon: "tray.full"
                    onPrimaryAction: column.sidebar.setSection("newJobs", true, true)
                }
            }
            // A new detail screen, with its own path of opened jobs, for each selected company.
            Loader {
                id: companyDetail
                objectName: "mainwindow.company-detail"
                readonly property var companyId: column.sidebar.selectedCompany !== undefined ? column.sidebar.selectedCompany.id : undefined
                readonly property bool wanted: column.isCompanySection && companyId !== undefined
                // Kept a turn after the section hides it: the pane hands its job back to the
                // co-pilot as it goes, which moves the window's layout, and within the
                // section change that hid it that would run the change again inside itself.
                property bool lingers: false
                function letGo() {
                    lingers = false
                }
                anchors.fill: parent
                visible: wanted
                active: wanted || lingers
                onWantedChanged: {
                    if (wanted || companyId === undefined)
                        return
                    lingers = true
                    Qt.callLater(companyDetail.letGo)
                }
                onCompanyIdChanged: {
                    lingers = false
                    active = false
                    active = Qt.binding(() => wanted || lingers)
                }
                Component.onCompleted: setSource(Qt.resolvedUrl("CompanyDetailPane.qml"), { detailColumn: column })
            }
            // The tracker: the pane of the selected tracked job, which follows the selection.
            ShownLoader {
                objectName: "mainwindow.empty-tracker"
                anchors.fill: parent
                shown: column.section === "tracker" && column.sidebar.detailJobId === undefined
                sourceComponent: EmptyStateView {
                    icon: "list.bullet.clipboard"
                    title: qsTr("Choose a tracked job")
                    subtitle: qsTr("Select a job in the center column to see its stage, notes, reminders and timeline.")
                }
            }
            Loader {
                objectName: "mainwindow.tracker-detail"
                anchors.fill: parent
                active: column.section === "tracker" && column.sidebar.detailJobId !== undefined
                Component.onCompleted: setSource(Qt.resolvedUrl("TrackerDetailPane.qml"), { detailColumn: column })
            }
            // The profile form and the resume library over the one profile view model the
            // shell keeps: made when first shown and kept, so its edits, scroll and messages
            // outlive a switch to another section.
            KeptLoader {
                objectName: "mainwindow.resume-pane"
                anchors.fill: parent
                visible: column.showsResumePane
                shown: visible
                paneUrl: Qt.resolvedUrl("ResumePane.qml")
                paneProperties: ({ detailColumn: column })
            }
            // The network screen, made when the section is first shown and kept, so its
            // loaded state outlives a switch to another section.
            KeptLoader {
                objectName: "mainwindow.network-pane"
                anchors.fill: parent
                visible: column.section === "network"
                shown: visible
                paneUrl: Qt.resolvedUrl("NetworkPane.qml")
                paneProperties: ({ detailColumn: column })
            }
            // The settings screen, made when the section is first shown and kept; it acts
            // only while shown.
            KeptLoader {
                id: settingsPane
                objectName: "mainwindow.settings-pane"
                anchors.fill: parent
                visible: column.showsSettingsPane
                shown: visible
                paneUrl: Qt.resolvedUrl("../../settings/qml/SettingsDetailView.qml")
                paneProperties: ({ model: column.settings, appState: column.shell.appState, updateService: UpdateService })
                onLoaded: item.shown = Qt.binding(() => settingsPane.visible && column.sidebar.mode === "jobs"
                                                        && !!column.Window.window && column.Window.window.visible)
            }
        }

        Rectangle {
            visible: column.shell.dockVisible
            Layout.fillHeight: true
            implicitWidth: 1
            color: Theme.borderSubtle
        }
        Rectangle {
            objectName: "mainwindow.copilot-panel"
            visible: column.shell.dockVisible
            Layout.fillHeight: true
            Layout.preferredWidth: column.shell.dockWidth
            color: Theme.bgSidebar
            // Made when the dock first opens and kept, so its conversation outlives a close.
            KeptLoader {
                objectName: "mainwindow.copilot-pane"
                anchors.fill: parent
                shown: column.shell.dockVisible
                paneUrl: Qt.resolvedUrl("CoPilotPane.qml")
                paneProperties: ({ detailColumn: column })
            }
        }
    }
}

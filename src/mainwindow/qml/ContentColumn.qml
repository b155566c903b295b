import QtQuick
import Pellora
import Pellora.Core

// The list column: the chat history in the assistant mode; in the jobs mode the selected
// folder's job list, the company list or the tracker list.
Rectangle {
    id: column

    required property MainViewModel shell
    // The window's main chat, once the assistant has been shown.
    property ChatScreen chat: null
    readonly property var sidebar: shell.sidebar
    readonly property string section: sidebar.selectedSection

    objectName: "mainwindow.content-column"
    color: Theme.bgBase

    // The stored chats of the window's main conversation; loaded each time it is shown.
    Loader {
        objectName: "mainwindow.chat-history"
        anchors.fill: parent
        visible: column.sidebar.mode === "pellora"
        active: column.chat !== null
        sourceComponent: ChatHistoryColumn {
            sessions: column.shell.chatSessions
            conversation: column.chat.conversation
            deleteUndo: column.shell.chatDeleteUndo
            onScreen: column.visible && column.sidebar.mode === "pellora"
        }
    }
    Loader {
        anchors.fill: parent
        active: column.sidebar.mode === "jobs" && column.shell.isJobSection
        sourceComponent: JobListView {
            controller: JobListController {
                sidebar: column.sidebar
                section: column.section
                revealRequestID: column.shell.folderRevealRequestID
            }
            appState: AppState
            onNavigateSection: (section) => column.sidebar.setSection(section, true, true)
        }
    }
    // One company list for both company sections, built the first time one is shown and
    // kept, so switching between All and Favs changes only its mode; hidden, it is told so
    // and does nothing.
    Loader {
        id: companyList
        objectName: "mainwindow.company-list"
        readonly property bool shown: column.sidebar.mode === "jobs" && column.shell.isCompanySection
        anchors.fill: parent
        visible: shown
        active: false
        onShownChanged: if (shown) active = true
        Component.onCompleted: if (shown) active = true
        sourceComponent: CompanyListView {
            viewModel: CompaniesViewModel {}
            sidebar: column.sidebar
            mode: column.section === "companyFavs" ? "favorites" : "all"
            onScreen: companyList.shown
        }
    }
    // The tracker: the tracked jobs of the picked stage, or the focus queue; a selected job
    // opens in the detail column.
    Loader {
        objectName: "mainwindow.tracker-list"
        anchors.fill: parent
        active: column.sidebar.mode === "jobs" && column.section === "tracker"
        sourceComponent: Column {
            TrackerStagePicker {
                id: trackerStages
                x: 16
                width: parent.width - 32
                topPadding: 10
                bottomPadding: 2
            }
            TrackerListView {
                width: parent.width
                height: parent.height - trackerStages.height
                controller: TrackerListController { stage: trackerStages.stage }
                onJobSelected: (jobId) => column.sidebar.selectJob(jobId)
            }
        }
    }
}

import QtQuick
import Pellora
import Pellora.Core

// The list column: the chat history in the assistant mode; in the jobs mode the selected
// folder's job list, the company list or the tracker list. Only the job list, which a
// signed-in start shows first, is named here; the other panes are files loaded by address
// when first shown, since naming their views would have the engine read the compiled code
// of each, and of all they use, before the main shell could be made.
Rectangle {
    id: column

    required property MainViewModel shell
    // The window's main chat, once the assistant has been shown.
    property ChatScreen chat: null
    readonly property var sidebar: shell.sidebar
    readonly property string section: sidebar.selectedSection
    readonly property bool showsCompanyList: sidebar.mode === "jobs" && shell.isCompanySection

    objectName: "mainwindow.content-column"
    color: Theme.bgBase

    // The stored chats of the window's main conversation; loaded each time it is shown.
    Loader {
        objectName: "mainwindow.chat-history"
        anchors.fill: parent
        visible: column.sidebar.mode === "pellora"
        active: column.chat !== null
        Component.onCompleted: setSource(Qt.resolvedUrl("ChatHistoryPane.qml"), { listColumn: column })
    }
    Loader {
        anchors.fill: parent
        active: column.sidebar.mode === "jobs" && column.shell.isJobSection && !column.shell.isSearchFocusWorkspaceActive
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
    // New Jobs while the search focus preview is on.
    Loader {
        objectName: "mainwindow.search-focus-workspace"
        anchors.fill: parent
        active: column.shell.isSearchFocusWorkspaceActive
        Component.onCompleted: setSource(Qt.resolvedUrl("SearchFocusWorkspaceColumn.qml"),
                                         { workspace: column.shell.searchFocusWorkspace, sidebar: column.sidebar })
    }
    // One company list for both company sections, built the first time one is shown and
    // kept, so switching between All and Favs changes only its mode; hidden, it is told so
    // and does nothing.
    KeptLoader {
        id: companyList
        objectName: "mainwindow.company-list"
        anchors.fill: parent
        visible: column.showsCompanyList
        shown: column.showsCompanyList
        paneUrl: Qt.resolvedUrl("CompanyListPane.qml")
        paneProperties: ({ listColumn: column })
    }
    // The tracker: the tracked jobs of the picked stage, or the focus queue; a selected job
    // opens in the detail column.
    Loader {
        objectName: "mainwindow.tracker-list"
        anchors.fill: parent
        active: column.sidebar.mode === "jobs" && column.section === "tracker"
        Component.onCompleted: setSource(Qt.resolvedUrl("TrackerListPane.qml"), { listColumn: column })
    }
}

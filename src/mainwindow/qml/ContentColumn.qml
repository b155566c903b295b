import QtQuick
import Pellora
import Pellora.Core

// The list column: the chat history in the assistant mode; in the jobs mode the selected
// folder's job list or the company list.
Rectangle {
    id: column

    required property MainViewModel shell
    readonly property var sidebar: shell.sidebar
    readonly property string section: sidebar.selectedSection

    objectName: "mainwindow.content-column"
    color: Theme.bgBase

    ScreenPlaceholder {
        anchors.fill: parent
        visible: column.sidebar.mode === "pellora"
        title: qsTr("Chats")
        subtitle: qsTr("Your conversations with Pellora appear here.")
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
    ScreenPlaceholder {
        objectName: "mainwindow.company-list"
        anchors.fill: parent
        visible: column.sidebar.mode === "jobs" && column.shell.isCompanySection
        title: column.section === "companyFavs" ? qsTr("Favorite companies") : qsTr("Companies")
    }
}

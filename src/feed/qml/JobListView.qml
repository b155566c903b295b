import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// The centre column while the sidebar shows a job folder: the filter bar, the banners, and
// the rows of the folder (or its loading, empty or error state). The controller owns the
// feed and the selection; this view draws them and forwards clicks, the row menu and the
// keyboard (arrows, Home, End and the page keys to move, the catalogue's triage keys to
// act on the selected row).
Rectangle {
    id: view

    required property JobListController controller
    property var appState: null
    readonly property JobFeedViewModel feed: controller.feed
    // Asks the owner to switch the sidebar ("companyAll", "resume").
    signal navigateSection(string section)

    objectName: "mainwindow.job-list"
    color: Theme.bgContent
    focus: true

    // After the loader that builds this list has finished: a cached first page is shown
    // at once and moves the selection, which must not re-enter the binding that made us.
    function appearNow() { controller.appear() }
    Component.onCompleted: Qt.callLater(appearNow)
    Component.onDestruction: controller.disappear()

    Keys.onPressed: (event) => {
        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
            return
        if (event.key === Qt.Key_Down) {
            view.controller.moveSelection(1)
            event.accepted = true
        } else if (event.key === Qt.Key_Up) {
            view.controller.moveSelection(-1)
            event.accepted = true
        } else if (event.key === Qt.Key_Home || event.key === Qt.Key_End) {
            // The ends of the rows loaded so far; reaching the last row asks for the next page.
            if (view.feed.count > 0)
                view.controller.selectRow(event.key === Qt.Key_Home ? 0 : view.feed.count - 1)
            event.accepted = true
        } else if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) {
            const page = Math.max(1, Math.floor(list.height / 56) - 1)
            view.controller.moveSelection(event.key === Qt.Key_PageUp ? -page : page)
            event.accepted = true
        } else if (!event.isAutoRepeat && event.text.length === 1) {
            event.accepted = view.controller.handleTriageKey(event.text)
        }
    }

    // A click on a row leaves the keys on the view, where the arrows still move the rows.
    RowMenuKeys {
        list: list
        alsoFrom: [view]
        onActivated: if (list.currentItem) list.currentItem.openMenuAtRow()
    }
    Shortcut {
        sequence: "Ctrl+Shift+" + ShortcutCatalog.inputKey("favorite-companies").toUpperCase()
        onActivated: view.controller.toggleFavorites()
    }
    Shortcut {
        enabled: view.controller.showsBestMatchOption
        sequence: "Ctrl+Shift+" + ShortcutCatalog.inputKey("best-match").toUpperCase()
        onActivated: view.controller.toggleBestMatch()
    }

    // The model owns the search text; the bar's own edits come back through it.
    Binding { target: filterBar; property: "searchText"; value: view.feed.searchText }

    Column {
        id: top
        width: parent.width

        BrowseFilterBar {
            id: filterBar
            objectName: "feed.filter-bar"
            width: parent.width
            searchPlaceholder: qsTr("Search jobs")
            showsDiscoveryControls: true
            feedOptions: ({ favoriteCompaniesOnly: view.feed.favoriteCompaniesOnly,
                            bestMatch: view.controller.showsBestMatchOption ? view.feed.sortOrder === "match" : undefined })
            onSearchTextChanged: if (view.feed.searchText !== searchText) view.feed.searchText = searchText
            onSearch: view.controller.submitSearch()
            onApplyFeedOptions: (change) => {
                if (change.favoriteCompaniesOnly !== undefined && change.favoriteCompaniesOnly !== view.feed.favoriteCompaniesOnly)
                    view.controller.toggleFavorites()
                if (change.bestMatch !== undefined && change.bestMatch !== (view.feed.sortOrder === "match"))
                    view.controller.toggleBestMatch()
            }
            narrowingCount: narrowing.count
            controlRoomUrl: Qt.resolvedUrl("JobListControlRoom.qml")
            controlRoomProperties: ({ appState: view.appState })
        }
        FilterNarrowingCount {
            id: narrowing
            appState: view.appState
        }
        Rectangle { width: parent.width; height: 1; color: Theme.borderSubtle }
        JobListBanners {
            controller: view.controller
            appState: view.appState
            onNavigateSection: (section) => view.navigateSection(section)
        }
    }

    Item {
        anchors.top: top.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // The states below are made when first shown; the placeholder rows only if the list
        // is still loading when the next frame begins, so a start that shows a cached first
        // page never makes them.
        ShownLoader {
            objectName: "job-list-loading"
            anchors.fill: parent
            anchors.topMargin: 6
            shown: view.controller.contentState === "loading"
            waitsForFrame: true
            sourceComponent: JobListLoadingView { Accessible.name: qsTr("Loading jobs") }
        }

        ShownLoader {
            objectName: "feed.empty-state"
            anchors.fill: parent
            shown: view.controller.contentState === "empty"
            sourceComponent: EmptyStateView {
                icon: view.feed.searchText.length > 0 ? "doc.text.magnifyingglass" : "tray"
                title: view.controller.emptyTitle
                subtitle: view.controller.emptySubtitle
                primaryActionTitle: view.feed.searchText.length > 0 ? qsTr("Clear Search") : qsTr("Refresh")
                primaryActionIcon: view.feed.searchText.length > 0 ? "xmark.circle" : "arrow.clockwise"
                secondaryActionTitle: view.controller.showsRoleReset ? qsTr("Show All Roles") : ""
                secondaryActionIcon: "square.grid.2x2"
                onPrimaryAction: view.feed.searchText.length > 0 ? view.controller.clearSearchAndRefresh()
                                                                 : view.controller.refreshFromEmptyState()
                onSecondaryAction: view.controller.showAllRoles()
            }
        }

        ShownLoader {
            objectName: "feed.error-state"
            anchors.fill: parent
            shown: view.controller.contentState === "error"
            sourceComponent: EmptyStateView {
                icon: "exclamationmark.triangle"
                title: qsTr("Jobs couldn\u2019t be loaded")
                subtitle: view.feed.errorMessage
                primaryActionTitle: qsTr("Retry")
                primaryActionIcon: "arrow.clockwise"
                onPrimaryAction: view.feed.startRetryAfterFailure()
            }
        }

        ShownLoader {
            objectName: "feed.favorites-empty"
            anchors.fill: parent
            shown: view.controller.contentState === "favoritesEmpty"
            sourceComponent: EmptyStateView {
                icon: "star"
                title: qsTr("No favorite companies yet")
                subtitle: qsTr("Star companies you're interested in and their new jobs will appear here.")
                primaryActionTitle: qsTr("Browse Companies")
                primaryActionIcon: "building.2"
                onPrimaryAction: view.navigateSection("companyAll")
            }
        }

        JobRowList {
            id: list
            objectName: "feed.job-list-rows"
            anchors.fill: parent
            visible: view.controller.contentState === "rows"
            feed: view.feed
            currentIndex: view.controller.selectedRow
            highlightFollowsCurrentItem: false
            // The rows are one Tab stop; the view's own keys move the selection.
            activeFocusOnTab: true
            keyNavigationEnabled: false

            delegate: JobRow {
                isSelected: ListView.isCurrentItem
                // The ring after the keys, not after a click (the selection shows the row).
                showsFocus: isSelected && list.activeFocus && InputModality.keyboard
                // A click leaves the keys in the rows, so the arrows go on from the clicked
                // row and Tab from the list's place in the order.
                onClicked: {
                    list.forceActiveFocus(Qt.MouseFocusReason)
                    view.controller.selectRow(index)
                }
                onAction: (name) => view.controller.performRowAction(name, jobId)
                onOpenInBrowser: view.controller.openInBrowser(jobId)
            }

            // A newly selected job is brought into view. The same job moved a row by rows
            // leaving or coming in elsewhere is left where the reader has the list: a triaged
            // row leaving above it would otherwise pull a list the reader had just scrolled
            // away back to the selection.
            property var positionedJobId
            onCurrentIndexChanged: {
                const jobId = currentIndex >= 0 ? view.controller.selectedJobId : undefined
                if (jobId === positionedJobId)
                    return
                positionedJobId = jobId
                if (currentIndex >= 0)
                    positionViewAtIndex(currentIndex, ListView.Contain)
            }
        }
    }
}

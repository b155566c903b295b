import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The company list column for both company sections: the search bar, then one of the
// loading, error, resolving, missing-company, search-error, empty or list states.
Rectangle {
    id: screen

    required property CompaniesViewModel viewModel
    // The sidebar model the selection goes to; may be null in tests of the list alone.
    property var sidebar: null
    property string mode: "all"
    // False while the owner keeps this screen hidden: it then acts on nothing (no load, no
    // selection, no staleness timer) and catches up when shown again.
    property bool onScreen: true
    property var selectedCompanyId: undefined
    // Canonical names requested while this screen lives.
    property var submittedCompanyRequests: ({})
    // The request sheet to show, { id, initialCompanyName }, or null while it is closed.
    property var companyRequestDraft: null
    readonly property alias requestSheet: requestSheet

    readonly property var rows: viewModel.rows
    readonly property string trimmedSearch: viewModel.searchText.trim()
    readonly property bool showsRefreshStrip: viewModel.isRefreshing && viewModel.loadedCount > 0
    readonly property bool showsSearchCheckStrip: viewModel.isSearchResolving && rows.count > 0
    readonly property string resultsState: {
        if (viewModel.isLoading && viewModel.loadedCount === 0)
            return "loading"
        if (viewModel.errorMessage !== "")
            return "error"
        if (viewModel.isSearchResolving && rows.count === 0)
            return "resolving"
        if (viewModel.shouldShowMissingCompanyState)
            return "missing"
        if (viewModel.searchResolutionError !== "" && trimmedSearch !== "")
            return "searchError"
        if (rows.count === 0)
            return "empty"
        return "list"
    }

    objectName: "companies.list"
    color: Theme.bgContent

    function select(companyId) {
        if (selectedCompanyId === companyId)
            return
        selectedCompanyId = companyId
        if (sidebar)
            viewModel.selectCompany(sidebar, companyId)
    }

    // Up and Down move the selection a row, as in the job list, and bring the row into view.
    function moveSelection(step) {
        if (rows.count === 0)
            return
        const current = selectedCompanyId === undefined ? -1 : rows.indexOfKey(selectedCompanyId)
        const next = current < 0 ? 0 : Math.max(0, Math.min(rows.count - 1, current + step))
        select(rows.get(next).id)
        list.positionViewAtIndex(next, ListView.Contain)
        // The keys go with the selection, from its star too, so that Space and the star act
        // on the company shown (the key row takes them back from a star in the list).
        const row = list.itemAtIndex(next)
        if (row && list.activeFocus && !row.activeFocus)
            row.forceActiveFocus(Qt.OtherFocusReason)
    }

    // Opens the request sheet with `name` in its name field: a new sheet each time.
    function requestCompany(name) {
        companyRequestDraft = viewModel.makeRequestDraft(name)
    }
    onCompanyRequestDraftChanged: {
        if (!companyRequestDraft)
            return
        requestSheet.prefilledName = companyRequestDraft.initialCompanyName
        requestSheet.form = viewModel.makeRequestForm()
        requestSheet.open()
    }

    // Brings the selection in line with the rows and the sidebar's pending company.
    function resolveSelection() {
        selectedCompanyId = viewModel.resolveSelection(sidebar, selectedCompanyId)
    }
    // A mode's run: the detail column empties until the mode's list has loaded.
    function startMode() {
        viewModel.trackScreenViewed(mode)
        startedMode = mode
        // The other mode's rows start at the top, not at the place left in this one.
        list.positionViewAtBeginning()
        selectedCompanyId = undefined
        viewModel.clearSelection(sidebar)
        viewModel.mode = mode
        viewModel.load()
    }

    property bool started: false
    property string startedMode: ""

    // Started after creation, so that emptying the detail column never runs inside the
    // bindings that created this screen.
    Component.onCompleted: {
        started = true
        if (onScreen)
            Qt.callLater(startMode)
    }
    onModeChanged: if (started && onScreen) startMode()
    // Shown again: a mode changed meanwhile starts afresh; otherwise a list made stale by
    // time or by filters changed meanwhile reloads, and the selection is brought in line.
    onOnScreenChanged: if (started && onScreen) Qt.callLater(catchUp)
    // After the bindings of the section change have settled (the mode may change with it).
    function catchUp() {
        if (!onScreen)
            return
        if (startedMode !== mode) {
            startMode()
            return
        }
        viewModel.trackScreenViewed(mode)
        viewModel.reloadIfStaleNow()
        // The section change that hid the list dropped the window's company: the selection
        // starts afresh at the top, as in a list made for this showing, so the row left
        // highlighted neither stays so beside an empty detail nor ignores its next click, and
        // the first company chosen is in view.
        if (sidebar && sidebar.selectedCompany === undefined) {
            selectedCompanyId = undefined
            list.positionViewAtBeginning()
        }
        resolveSelection()
    }

    // The window's company went while this list is shown (the section changed under it, a
    // job opened from a notification): the row it was stops standing highlighted beside an
    // empty detail, and its next click opens it again rather than being taken as chosen.
    Connections {
        target: screen.sidebar
        enabled: screen.onScreen
        function onSelectedCompanyChanged() {
            if (screen.sidebar.selectedCompany === undefined)
                screen.selectedCompanyId = undefined
        }
    }
    Connections {
        target: screen.viewModel
        enabled: screen.onScreen
        function onCompaniesVersionChanged() { screen.resolveSelection() }
        function onModeLoadFinished() { screen.resolveSelection() }
        // The first company is chosen afresh, unless the sidebar asks for one.
        function onAutoSelectGenerationChanged() {
            if (screen.sidebar === null || screen.sidebar.pendingCompanyId === undefined)
                screen.selectedCompanyId = undefined
            screen.resolveSelection()
        }
        function onBrowseFiltersChanged() { screen.viewModel.refreshAfterFilterChange() }
        function onSearchTextChanged() {
            if (searchBar.searchText !== screen.viewModel.searchText)
                searchBar.searchText = screen.viewModel.searchText
        }
    }
    // Each browse filter the user changes here is reported under its own name; the reload
    // follows the filters' common change above.
    Connections {
        target: screen.viewModel.browseFilters
        enabled: screen.onScreen
        function onModalityChanged() { screen.viewModel.trackFilterChange("modality") }
        function onLocationFiltersChanged() { screen.viewModel.trackFilterChange("location") }
        function onInternshipLevelsChanged() { screen.viewModel.trackFilterChange("internship_level") }
        function onWorkArrangementsChanged() { screen.viewModel.trackFilterChange("work_arrangement") }
    }
    // Saved filters changed with no browse field among them (the US states or provinces
    // picked in the filter room, or adopted from another device): the list reloads as well.
    Connections {
        target: AppEvents
        enabled: screen.onScreen
        function onPelloraBrowseFiltersDidChange() { screen.viewModel.refreshAfterFilterChange() }
    }
    Connections {
        target: screen.sidebar
        enabled: screen.onScreen
        ignoreUnknownSignals: true
        function onPendingCompanyIdChanged() {
            if (screen.sidebar.pendingCompanyId !== undefined)
                screen.resolveSelection()
        }
    }
    // A stale list reloads when the window becomes active, and every minute while it is.
    Binding {
        target: screen.viewModel
        property: "watchesStaleness"
        value: screen.onScreen && ApplicationActivity.isActive
    }
    Connections {
        target: ApplicationActivity
        enabled: screen.onScreen
        function onIsActiveChanged() {
            if (ApplicationActivity.isActive)
                screen.viewModel.reloadIfStaleNow()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The title, with the button that asks for a company the list does not have yet at
        // its end: on the search bar's line it would take the room the search field and the
        // Filters button need in the narrowest column.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 12
            Layout.topMargin: 10
            spacing: 8
            Text {
                textFormat: Text.PlainText
                text: screen.mode === "favorites" ? qsTr("Favorite Companies") : qsTr("Companies")
                font: Theme.titleFont
                color: Theme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: screen.viewModel.browseLocationDisplaySummary
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.captionFont
                color: Theme.textMuted
            }
            T.AbstractButton {
                id: requestButton
                objectName: "companies.request.generic"
                implicitWidth: 28
                implicitHeight: 28
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Request a company")
                onClicked: screen.requestCompany("")
                background: Rectangle {
                    radius: 4
                    color: Theme.bgElevated
                    border.width: requestButton.visualFocus ? 2 : 1
                    border.color: requestButton.visualFocus ? Theme.keyboardFocus : Theme.borderSubtle
                }
                contentItem: SymbolImage {
                    name: "plus"
                    size: 12
                    font.weight: Font.DemiBold
                    color: Theme.textSecondary
                }
                PlainToolTip {
                    visible: requestButton.hovered
                    delay: 600
                    text: qsTr("Request a company")
                }
            }
        }
        BrowseFilterBar {
            id: searchBar
            Layout.fillWidth: true
            showsDiscoveryControls: false
            searchPlaceholder: qsTr("Search companies...")
            onSearchTextChanged: {
                if (screen.viewModel.searchText !== searchText)
                    screen.viewModel.searchText = searchText
            }
            narrowingCount: narrowing.count
            // The company list has no feed switches of its own.
            controlRoomUrl: Qt.resolvedUrl("CompanyListControlRoom.qml")
            controlRoomProperties: ({ browseFilters: screen.viewModel.browseFilters })
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.borderSubtle
        }
        CompanyListStatusStrip {
            objectName: "companies.refresh-strip"
            Layout.fillWidth: true
            shown: screen.showsRefreshStrip
            indicatorScale: 0.75
            text: screen.mode === "favorites" ? qsTr("Refreshing favorites...") : qsTr("Refreshing companies...")
        }
        CompanyListStatusStrip {
            objectName: "companies.search-check-strip"
            Layout.fillWidth: true
            shown: screen.showsSearchCheckStrip
            text: qsTr("Checking company search results...")
            Accessible.name: qsTr("Checking company search results")
        }
        FilterNarrowingCount {
            id: narrowing
            browseFilters: screen.viewModel.browseFilters
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            CompanyListLoadingView {
                anchors.fill: parent
                visible: screen.resultsState === "loading"
                rows: 8
            }
            ColumnLayout {
                objectName: "companies.error"
                anchors.centerIn: parent
                visible: screen.resultsState === "error"
                spacing: 12
                SymbolImage {
                    Layout.alignment: Qt.AlignHCenter
                    name: "exclamationmark.triangle"
                    size: 32
                    color: Theme.danger
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignHCenter
                    text: screen.viewModel.errorMessage
                    font: Theme.bodyFont
                    color: Theme.textSecondary
                }
                EmptyStateButton {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("Retry")
                    icon.name: "arrow.clockwise"
                    onClicked: screen.viewModel.load()
                }
            }
            ColumnLayout {
                objectName: "companies.resolving"
                anchors.centerIn: parent
                visible: screen.resultsState === "resolving"
                spacing: 16
                BusyIndicator {
                    Layout.alignment: Qt.AlignHCenter
                    running: parent.visible
                }
                Text {
                    textFormat: Text.PlainText
                    text: qsTr("Finding the exact company...")
                    font: Theme.bodyFont
                    color: Theme.textSecondary
                }
            }
            Flickable {
                anchors.fill: parent
                id: missingScroller
                visible: screen.resultsState === "missing"
                contentHeight: missingPanel.implicitHeight + 32
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                FocusInView { target: missingScroller }
                ScrollBar.vertical: ScrollBar {}
                CompanySearchResolutionPanel {
                    id: missingPanel
                    x: 16
                    y: 16
                    width: parent.width - 32
                    kind: "missing"
                    requestedCompanyName: screen.viewModel.searchRequest.companyName || screen.trimmedSearch
                    requestAvailable: screen.viewModel.searchRequest.available === true
                    requestWasSubmitted: screen.submittedCompanyRequests[screen.viewModel.canonicalRequestName(requestedCompanyName)] === true
                    similarCompanies: screen.viewModel.similarRows
                    onRequest: screen.requestCompany(requestedCompanyName)
                    onOpenCompany: companyId => {
                        screen.selectedCompanyId = companyId
                        if (screen.sidebar)
                            screen.viewModel.openCompany(screen.sidebar, companyId)
                    }
                }
            }
            EmptyStateView {
                objectName: "companies.search-error"
                anchors.fill: parent
                visible: screen.resultsState === "searchError"
                icon: "wifi.exclamationmark"
                title: qsTr("Couldn't search companies")
                subtitle: screen.viewModel.searchResolutionError
                primaryActionTitle: qsTr("Try Again")
                primaryActionIcon: "arrow.clockwise"
                onPrimaryAction: screen.viewModel.retrySearch()
            }
            EmptyStateView {
                objectName: "companies.empty"
                anchors.fill: parent
                visible: screen.resultsState === "empty"
                readonly property bool searching: screen.trimmedSearch !== ""
                readonly property bool favorites: screen.mode === "favorites"
                icon: favorites ? "star" : "building.2"
                title: searching ? (favorites ? qsTr("No favorite company matches") : qsTr("No company matches"))
                                 : (favorites ? qsTr("No favorite companies yet") : qsTr("No companies yet"))
                subtitle: searching ? qsTr("Try another company name or clear search.")
                                    : (favorites ? qsTr("Star companies in All to track them here.")
                                                 : qsTr("Companies will appear as new jobs are ingested."))
                highlights: favorites ? [qsTr("Favorites are kept with your Pellora account"),
                                         qsTr("Use stars to keep your highest-signal list tight")]
                                      : [qsTr("Companies are grouped from your job feed"),
                                         qsTr("Selecting one reveals all roles at that company")]
                primaryActionTitle: searching ? qsTr("Clear Search") : qsTr("Refresh")
                primaryActionIcon: searching ? "xmark.circle" : "arrow.clockwise"
                onPrimaryAction: {
                    if (screen.viewModel.searchText !== "")
                        screen.viewModel.searchText = ""
                    else
                        screen.viewModel.load()
                }
            }
            ListView {
                id: list
                objectName: "companies.rows"
                anchors.fill: parent
                visible: screen.resultsState === "list"
                clip: true
                spacing: 2
                model: screen.rows
                ScrollBar.vertical: ScrollBar {}
                // The rows are one Tab stop: the selected row (the first while none is) holds
                // it, and the keys stand on a row, which a reader hears as it moves. The ring
                // shows on that row, not after a click, until the arrows move it.
                activeFocusOnTab: false
                // No current row: the selection is the screen's, and the keys follow it.
                currentIndex: -1
                property bool clickedToFocus: false
                onActiveFocusChanged: if (!activeFocus) clickedToFocus = false
                // A click on a row gives it the keys, so the arrows walk the companies.
                Keys.onPressed: (event) => {
                    if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
                        return
                    if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
                        list.clickedToFocus = false
                        screen.moveSelection(event.key === Qt.Key_Down ? 1 : -1)
                        event.accepted = true
                    }
                }
                header: Item {
                    width: list.width
                    height: banner.visible ? banner.implicitHeight + 10 : 4
                    CompanySearchResolutionPanel {
                        id: banner
                        x: 12
                        y: 10
                        width: parent.width - 24
                        visible: screen.viewModel.resolutionKind === "exact" || screen.viewModel.resolutionKind === "corrected"
                        kind: screen.viewModel.resolutionKind
                    }
                }
                // Rows that leave the screen as the user types are recycled for the rows that
                // come in, rather than destroyed and made again.
                reuseItems: true
                delegate: CompanyRowView {
                    required property var rowData
                    required property int index
                    objectName: inUse ? "companies.row-" + index : ""
                    ListView.onPooled: inUse = false
                    ListView.onReused: inUse = true
                    x: 8
                    width: list.width - 16
                    company: rowData
                    selected: screen.selectedCompanyId === rowData.id
                    // With no company selected, the keys stand on the first, where Down starts.
                    readonly property bool isKeyRow: selected || (index === 0 && screen.rows.indexOfKey(screen.selectedCompanyId) < 0)
                    // The list's keys stand on this row: they follow the selection, and a
                    // reader hears the row they move to.
                    // It stays one while it holds the keys, until they reach the next row:
                    // Qt refuses to take it from the item with the keys.
                    activeFocusOnTab: inUse && (isKeyRow || activeFocus)
                    focus: inUse && isKeyRow
                    showsKeyRing: !list.clickedToFocus
                    favoriteUpdating: rowData.favoriteUpdating
                    onClicked: {
                        list.clickedToFocus = true
                        forceActiveFocus(Qt.MouseFocusReason)
                        screen.select(rowData.id)
                    }
                    // Return and Space choose the row with the keys, as a click does: they never
                    // reach another company's star. Held or modified, they choose nothing.
                    Keys.onPressed: (event) => {
                        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter && event.key !== Qt.Key_Space)
                            return
                        event.accepted = true
                        if (PressKeys.isPressKey(event))
                            screen.select(rowData.id)
                    }
                    onToggleFavorite: screen.viewModel.toggleFavoriteOf(rowData.id)
                }
            }
        }
    }

    CompanyRequestView {
        id: requestSheet
        onClosed: screen.companyRequestDraft = null
    }
    // From the model, which hears every sheet's form: a request answered after its sheet was
    // closed and opened again still counts.
    Connections {
        target: screen.viewModel
        function onCompanyRequestSubmitted(canonicalName) {
            const next = Object.assign({}, screen.submittedCompanyRequests)
            next[canonicalName] = true
            screen.submittedCompanyRequests = next
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Pellora
import Pellora.Core

// The detail column of one company: header with its star and totals, the function chart,
// and its open roles. Jobs opened here stack on the column's own path, with a way back.
Rectangle {
    id: detail

    required property CompanyDetailBrowseViewModel viewModel
    property var jobPath: []
    // The state of the job opened here; tests hand in one built over their backend.
    property alias jobScreen: jobView.screen
    // Whether the job's single-key shortcuts and its Escape back are the window's now.
    property alias suppressesJobShortcuts: jobView.suppressesShortcuts

    readonly property var company: viewModel.company
    readonly property var favorite: viewModel.favorite

    signal jobOpened(var jobId)
    // The job's readiness sheet asked for the user's profile; the window shows it.
    signal resumeRequested()

    objectName: "company.detail"
    color: Theme.bgBase

    function openJob(jobId) {
        jobPath = jobPath.concat([jobId])
        jobOpened(jobId)
    }
    function goBack() {
        jobPath = jobPath.slice(0, jobPath.length - 1)
    }

    Component.onCompleted: viewModel.start()

    Item {
        anchors.fill: parent
        visible: detail.jobPath.length > 0
        JobDetailView {
            id: jobView
            objectName: "company.detail.job"
            anchors.fill: parent
            visible: detail.jobPath.length > 0
            jobId: detail.jobPath.length > 0 ? detail.jobPath[detail.jobPath.length - 1] : undefined
            showBackButton: true
            onBackRequested: detail.goBack()
            onResumeRequested: detail.resumeRequested()
        }
        // The job's own header has the way back; while it loads or failed, this one does.
        EmptyStateButton {
            objectName: "company.detail.back"
            visible: jobView.screen.face !== "job"
            x: 16
            y: 14
            width: Math.min(implicitWidth, parent.width - 32)
            primary: false
            text: detail.company.name || qsTr("Back")
            icon.name: "chevron.left"
            onClicked: detail.goBack()
        }
    }

    ListView {
        id: jobs
        objectName: "company.detail.jobs"
        anchors.fill: parent
        visible: detail.jobPath.length === 0
        clip: true
        model: detail.viewModel.jobRows
        // No current row: the list would give its current row the focus whenever that row
        // changed (the search narrowing the jobs under the search field in its header), and
        // take the keyboard from the field mid-word. Rows open by a click.
        currentIndex: -1
        spacing: 0
        ScrollBar.vertical: ScrollBar {}
        onAtYEndChanged: if (atYEnd && detail.viewModel.hasMore) detail.viewModel.requestMore()

        readonly property bool searching: detail.viewModel.searchText.trim() !== ""
        readonly property bool hasJobs: detail.viewModel.jobRows.count > 0

        header: ColumnLayout {
            width: jobs.width
            spacing: 0

            // Logo, name and buttons on one row; in the smallest window's column the buttons
            // go below, so the name keeps a readable width.
            GridLayout {
                readonly property bool compact: jobs.width < 380
                Layout.fillWidth: true
                Layout.margins: 24
                columns: compact ? 2 : 3
                columnSpacing: 16
                rowSpacing: 12
                CompanyLogoView {
                    Layout.alignment: Qt.AlignTop
                    url: detail.company.logoURL || ""
                    fallbackURL: detail.company.fallbackLogoURL || ""
                    companyName: detail.company.name || ""
                    size: 44
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    // The name takes what it needs and gives way first, so the header's
                    // buttons stay on screen beside a long one.
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Text {
                            objectName: "company.detail.name"
                            Layout.fillWidth: true
                            Layout.maximumWidth: Math.ceil(implicitWidth)
                            text: detail.company.name || ""
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.titleFont
                            color: Theme.textPrimary
                        }
                        Rectangle {
                            objectName: "company.detail.funding"
                            visible: (detail.company.fundingBadgeText || "") !== ""
                            Layout.fillWidth: true
                            Layout.maximumWidth: implicitWidth
                            implicitWidth: Math.ceil(fundingText.implicitWidth) + 10
                            implicitHeight: fundingText.implicitHeight + 2
                            radius: height / 2
                            color: Theme.bgSurface
                            Text {
                                id: fundingText
                                anchors.centerIn: parent
                                width: Math.max(0, Math.min(Math.ceil(implicitWidth), parent.width - 10))
                                elide: Text.ElideRight
                                text: detail.company.fundingBadgeText || ""
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                textFormat: Text.PlainText
                                font: Theme.font(10, Font.Medium)
                                color: Theme.textMuted
                            }
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Text {
                            objectName: "company.detail.domain"
                            visible: text !== ""
                            Layout.fillWidth: true
                            Layout.maximumWidth: Math.ceil(implicitWidth)
                            text: detail.company.domain || ""
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.captionFont
                            color: Theme.textMuted
                        }
                        // The counts give way too, cut short, in the smallest window's column.
                        Text {
                            Layout.fillWidth: true
                            Layout.maximumWidth: Math.ceil(implicitWidth)
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            objectName: "company.detail.matching"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            text: detail.viewModel.matchingCount === undefined
                                  ? qsTr("%1 loaded").arg(Number(detail.viewModel.jobRows.count).toLocaleString(Qt.locale(), "f", 0))
                                  : qsTr("%1 matching").arg(Number(detail.viewModel.matchingCount).toLocaleString(Qt.locale(), "f", 0))
                            font: Theme.font(Theme.captionFont.pixelSize, Font.DemiBold)
                            color: Theme.accent
                            HoverHandler { id: countHover }
                            ToolTip.visible: countHover.hovered
                            ToolTip.delay: 600
                            ToolTip.text: qsTr("Exact filtered totals appear when supplied by the server; otherwise this is the loaded page count.")
                        }
                        Text {
                            Layout.fillWidth: true
                            Layout.maximumWidth: Math.ceil(implicitWidth)
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            objectName: "company.detail.total"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            visible: detail.viewModel.totalCount !== undefined
                            text: qsTr("%1 total").arg(Number(detail.viewModel.totalCount || 0).toLocaleString(Qt.locale(), "f", 0))
                            font: Theme.captionFont
                            color: Theme.textMuted
                            HoverHandler { id: totalHover }
                            ToolTip.visible: totalHover.hovered
                            ToolTip.delay: 600
                            ToolTip.text: qsTr("All known open roles at this company.")
                        }
                    }
                }
                RowLayout {
                    Layout.columnSpan: parent.compact ? 2 : 1
                    Layout.alignment: parent.compact ? Qt.AlignLeft : Qt.AlignRight | Qt.AlignVCenter
                    spacing: 16
                    // Buttons, so that Tab reaches them and Space presses them; the ring shows
                    // where the keys are.
                    T.AbstractButton {
                        id: chartButton
                        objectName: "company.detail.chart-button"
                        visible: detail.viewModel.functionDistribution.length > 0
                        implicitWidth: 12 + 16
                        implicitHeight: 12 + 12
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("Function distribution")
                        background: Rectangle {
                            radius: height / 2
                            color: Theme.bgElevated
                            border.color: chartButton.visualFocus ? Theme.keyboardFocus : Theme.borderSubtle
                            border.width: chartButton.visualFocus ? 2 : 1
                        }
                        contentItem: Item {
                            SymbolImage { anchors.centerIn: parent; name: "chart.pie"; size: 12; color: Theme.textSecondary }
                        }
                        onClicked: {
                            const opening = !chartPopup.opened
                            if (opening)
                                chartPopup.open()
                            else
                                chartPopup.close()
                            detail.viewModel.recordChartInteraction(opening)
                        }
                        Popup {
                            id: chartPopup
                            PopupFocusReturn { popup: chartPopup }
                            objectName: "company.detail.chart-popup"
                            y: chartButton.height + 6
                            x: chartButton.width - width
                            padding: 0
                            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
                            focus: true
                            modal: false
                            dim: false
                            background: Item {}
                            width: 340
                            // A fresh look each time: no highlight, and the sectors grow again.
                            onAboutToShow: chartView.selectedFunctionId = ""
                            contentItem: CompanyFunctionDistributionView {
                                id: chartView
                                slices: detail.viewModel.functionDistribution
                                total: detail.viewModel.functionTotal
                                companyName: detail.company.name || ""
                            }
                        }
                    }
                    T.AbstractButton {
                        id: starButton
                        objectName: "company-detail-star"
                        implicitWidth: starRow.implicitWidth + 20
                        implicitHeight: starRow.implicitHeight + 12
                        background: Rectangle {
                            radius: height / 2
                            color: Theme.bgElevated
                            border.color: starButton.visualFocus ? Theme.keyboardFocus : Theme.borderSubtle
                            border.width: starButton.visualFocus ? 2 : 1
                        }
                        onClicked: detail.favorite.toggleStar()
                        Accessible.role: Accessible.Button
                        Accessible.name: detail.favorite.isFavorite ? qsTr("Remove from favorites") : qsTr("Add to favorites")
                        Accessible.description: detail.favorite.isUpdating ? qsTr("Updating") : ""
                        contentItem: Item {
                            RowLayout {
                                id: starRow
                                anchors.centerIn: parent
                                spacing: 5
                                SymbolImage {
                                    name: detail.favorite.isFavorite ? "star.fill" : "star"
                                    size: 12
                                    color: detail.favorite.isFavorite ? Theme.warning : Theme.textSecondary
                                    SequentialAnimation on opacity {
                                        running: detail.favorite.isUpdating
                                        loops: Animation.Infinite
                                        alwaysRunToEnd: true
                                        NumberAnimation { to: 0.35; duration: 450 }
                                        NumberAnimation { to: 1; duration: 450 }
                                    }
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    text: detail.favorite.isFavorite ? qsTr("Starred") : qsTr("Star")
                                    font: Theme.font(Theme.captionFont.pixelSize, Font.DemiBold)
                                    color: detail.favorite.isFavorite ? Theme.warning : Theme.textSecondary
                                }
                            }
                        }
                    }
                }
            }

            // The search bar.
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.bottomMargin: 10
                spacing: 6
                SymbolImage { name: "magnifyingglass"; size: 12; color: Theme.textMuted }
                TextInput {
                    id: jobSearch
                    objectName: "company.detail.search"
                    Layout.fillWidth: true
                    activeFocusOnTab: true
                    text: detail.viewModel.searchText
                    onTextEdited: detail.viewModel.searchText = text
                    onAccepted: detail.viewModel.submitSearch()
                    font: Theme.bodyFont
                    color: Theme.textPrimary
                    selectByMouse: true
                    clip: true
                    Accessible.role: Accessible.EditableText
                    Accessible.name: qsTr("Search %1 jobs").arg(detail.company.name || "")
                    Text {
                        visible: jobSearch.text === ""
                        text: qsTr("Search %1 jobs...").arg(detail.company.name || "")
                        textFormat: Text.PlainText
                        font: Theme.bodyFont
                        color: Theme.textMuted
                    }
                }
                IconButton {
                    objectName: "company.detail.search-clear"
                    visible: detail.viewModel.searchText !== ""
                    symbol: "xmark.circle.fill"
                    size: 12
                    accessibleName: qsTr("Clear search")
                    onClicked: detail.viewModel.clearSearch()
                }
            }

            // The filter strip: what the browse filters show, the function menu and the
            // saved states or provinces.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                Layout.bottomMargin: 10
                spacing: 6
                Text {
                    objectName: "company.detail.filter-summary"
                    Layout.fillWidth: true
                    text: detail.viewModel.filterSummary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.font(11, Font.Medium)
                    color: Theme.textMuted
                }
                // The saved places wrap below the functions where the column is narrow.
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    CompanyFunctionFilterMenu {
                        id: functionMenu
                        visible: detail.viewModel.availableFunctions.length > 0
                        availableFunctions: detail.viewModel.availableFunctions
                        selectedFunctions: detail.viewModel.selectedFunctions
                        accessibilityNamespace: "jobFunctionFilter.company"
                        // The menu assigns its own selection; hand each change to the model.
                        onSelectedFunctionsChanged: {
                            const current = detail.viewModel.selectedFunctions
                            const next = [...selectedFunctions].sort()
                            if (next.join(",") !== [...current].sort().join(","))
                                detail.viewModel.selectedFunctions = next
                        }
                        Connections {
                            target: detail.viewModel
                            function onSelectedFunctionsChanged() { functionMenu.selectedFunctions = detail.viewModel.selectedFunctions }
                        }
                    }
                    Rectangle {
                        objectName: "company.detail.saved-location"
                        visible: detail.viewModel.savedLocationSummary !== ""
                        implicitWidth: locationRow.implicitWidth + 16
                        implicitHeight: locationRow.implicitHeight + 8
                        radius: height / 2
                        color: Theme.withOpacity(Theme.accent, 0.12)
                        border.color: Theme.borderSubtle
                        HoverHandler { id: locationHover }
                        ToolTip.visible: locationHover.hovered
                        ToolTip.delay: 600
                        ToolTip.text: qsTr("Saved in Filters")
                        RowLayout {
                            id: locationRow
                            anchors.centerIn: parent
                            spacing: 4
                            SymbolImage { name: "mappin.and.ellipse"; size: 10; color: Theme.accent }
                            Text {
                                text: detail.viewModel.savedLocationSummary
                                textFormat: Text.PlainText
                                font: Theme.font(12, Font.Medium)
                                color: Theme.accent
                            }
                        }
                    }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.borderSubtle
            }

            JobListLoadingView {
                Layout.fillWidth: true
                Layout.topMargin: 10
                Layout.preferredHeight: 7 * 56
                visible: detail.viewModel.isLoading && detail.viewModel.jobRows.count === 0
            }
            EmptyStateView {
                objectName: "company.detail.empty"
                Layout.fillWidth: true
                Layout.preferredHeight: 300
                readonly property bool failed: detail.viewModel.errorMessage !== ""
                visible: !jobs.hasJobs && !(detail.viewModel.isLoading && !failed)
                icon: failed ? "exclamationmark.triangle" : (jobs.searching ? "doc.text.magnifyingglass" : "building.2")
                title: failed ? qsTr("Could not load company jobs") : (jobs.searching ? qsTr("No matching jobs") : qsTr("No jobs found"))
                subtitle: failed ? detail.viewModel.errorMessage
                                 : jobs.searching ? qsTr("No roles at %1 match \"%2\".").arg(detail.company.name || "").arg(detail.viewModel.searchText)
                                                  : qsTr("No open positions at %1 match these filters right now.").arg(detail.company.name || "")
                primaryActionTitle: failed ? qsTr("Retry") : (jobs.searching ? qsTr("Clear Search") : qsTr("Refresh"))
                primaryActionIcon: jobs.searching && !failed ? "xmark.circle" : "arrow.clockwise"
                onPrimaryAction: {
                    if (!failed && detail.viewModel.searchText.trim() !== "")
                        detail.viewModel.searchText = ""
                    else
                        detail.viewModel.retry()
                }
            }
            // The rows' stop while the row that has it is scrolled away and not built: reached
            // after the header's controls, it builds that row and hands it the keys.
            Item {
                objectName: "company.detail.jobs-stop"
                activeFocusOnTab: jobs.count > 0 && (jobs.keyRowItem === null || activeFocus)
                onActiveFocusChanged: {
                    if (!activeFocus)
                        return
                    jobs.positionViewAtIndex(jobs.keyRowShown, ListView.Contain)
                    const row = jobs.itemAtIndex(jobs.keyRowShown)
                    if (row)
                        row.forceActiveFocus(Qt.TabFocusReason)
                }
            }
        }

        // The rows are one Tab stop, after the header's controls: the row at `keyRow` takes
        // the keys, Up and Down hand them to the row beside it and Return or Space opens it.
        // The list keeps no current row of its own (see `currentIndex`).
        property int keyRow: 0
        readonly property int keyRowShown: Math.max(0, Math.min(keyRow, count - 1))
        // The row at `keyRowShown` while it is built.
        property Item keyRowItem: null
        // The keys reach the next row before the stop moves to it: a row that holds the
        // keys cannot give up its stop.
        function moveKeyRow(step) {
            const next = Math.max(0, Math.min(jobs.keyRowShown + step, jobs.count - 1))
            jobs.positionViewAtIndex(next, ListView.Contain)
            const row = jobs.itemAtIndex(next)
            if (row)
                row.forceActiveFocus(Qt.TabFocusReason)
            jobs.keyRow = next
        }
        // The header's controls and the rows, reached by Tab, scroll into view.
        readonly property FocusInView focusInView: FocusInView { target: jobs }

        delegate: Rectangle {
            id: jobRow
            required property var rowData
            required property int index
            objectName: "company.detail.job." + rowData.id
            x: 16
            width: jobs.width - 32
            implicitHeight: rowContent.implicitHeight + 16
            radius: 4
            color: jobHover.hovered ? Theme.withOpacity(Theme.bgElevated, 0.6) : "transparent"
            Accessible.role: Accessible.ListItem
            Accessible.name: rowData.title
            readonly property bool isKeyRow: index === jobs.keyRowShown
            activeFocusOnTab: isKeyRow
            onIsKeyRowChanged: jobRow.followKeyRow()
            Component.onCompleted: jobRow.followKeyRow()
            Component.onDestruction: if (jobs.keyRowItem === jobRow) jobs.keyRowItem = null
            function followKeyRow() {
                if (jobRow.isKeyRow)
                    jobs.keyRowItem = jobRow
                else if (jobs.keyRowItem === jobRow)
                    jobs.keyRowItem = null
            }
            Keys.onPressed: (event) => {
                if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
                    return
                if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
                    jobs.moveKeyRow(event.key === Qt.Key_Down ? 1 : -1)
                    event.accepted = true
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                    // A held key opens the job once.
                    if (PressKeys.isPressKey(event))
                        jobRow.open()
                    event.accepted = true
                }
            }
            function open() {
                detail.viewModel.recordJobOpened(jobRow.rowData.id)
                detail.openJob(jobRow.rowData.id)
            }
            FocusRing { shown: jobRow.activeFocus; anchors.margins: 2; radius: 4 }
            HoverHandler { id: jobHover }
            TapHandler {
                onTapped: {
                    jobs.keyRow = jobRow.index
                    jobRow.open()
                }
            }
            RowLayout {
                id: rowContent
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    Text {
                        Layout.fillWidth: true
                        text: jobRow.rowData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.headlineFont
                        color: Theme.textPrimary
                    }
                    // The function, place and date on one line where they fit; in the
                    // smallest window's column the line wraps, and the status and match
                    // beside it keep their room.
                    Flow {
                        id: facts
                        Layout.fillWidth: true
                        spacing: 4
                        Rectangle {
                            implicitWidth: functionChip.implicitWidth + 10
                            implicitHeight: functionChip.implicitHeight + 2
                            width: implicitWidth
                            height: implicitHeight
                            radius: height / 2
                            color: Theme.withOpacity(jobRow.rowData.functionColor, 0.18)
                            Text {
                                id: functionChip
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: jobRow.rowData.functionName
                                font: Theme.font(10, Font.DemiBold)
                                color: jobRow.rowData.functionColor
                            }
                        }
                        Text {
                            width: Math.min(Math.ceil(implicitWidth), Math.max(80, jobRow.width - 320), facts.width)
                            visible: jobRow.rowData.location !== ""
                            text: jobRow.rowData.location
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.captionFont
                            color: Theme.textSecondary
                        }
                        Text {
                            text: jobRow.rowData.date
                            textFormat: Text.PlainText
                            font: Theme.captionFont
                            color: Theme.textMuted
                        }
                    }
                }
                StatusBadge {
                    visible: jobRow.rowData.userStatus !== ""
                    status: visible ? jobRow.rowData.userStatus : undefined
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "company.detail.job-match"
                    visible: jobRow.rowData.matchScore !== undefined
                    text: (jobRow.rowData.matchScore === undefined ? "" : jobRow.rowData.matchScore) + "%"
                    font: Theme.font(Theme.captionFont.pixelSize, Font.Medium)
                    color: jobRow.rowData.matchColor || Theme.textMuted
                }
            }
        }
        footer: Item {
            width: jobs.width
            height: detail.viewModel.hasMore && jobs.hasJobs ? 40 : 12
            BusyIndicator {
                anchors.centerIn: parent
                // Only while the next page loads: a spinner kept turning at the end of a
                // list with more to come would keep the window drawing every frame.
                running: detail.viewModel.hasMore && jobs.hasJobs && detail.viewModel.isLoadingMore
                visible: running
                implicitWidth: 20
                implicitHeight: 20
            }
        }
    }
}

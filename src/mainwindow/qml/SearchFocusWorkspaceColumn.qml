import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The New Jobs list while the search focus preview is on: the search box with the Focuses
// and Filters buttons, the two layer switches, the focus selector with the chips of the
// selected focuses and the result count, the banners, and the merged job list (or the
// state of the focus list). Opening a job goes through the sidebar's selection.
Rectangle {
    id: column

    required property SearchFocusWorkspaceViewModel workspace
    required property var sidebar
    // The column is on screen: it loads on each appearance and hears the app's events.
    property bool shown: visible
    readonly property alias controller: controller
    readonly property bool layered: workspace.composition !== "filtersOnly"

    objectName: "searchFocus.column"
    color: Theme.bgBase

    SearchFocusColumnController {
        id: controller
        workspace: column.workspace
        sidebar: column.sidebar
        shown: column.shown
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // --- search surface ---
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            spacing: 8
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: searchField.implicitHeight + 12
                radius: 8
                color: Theme.bgElevated
                border.color: searchField.activeFocus ? Theme.withOpacity(Theme.accent, 0.55) : Theme.borderSubtle
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 9
                    anchors.rightMargin: 9
                    spacing: 6
                    SymbolImage { name: "magnifyingglass"; size: 12; color: Theme.textMuted }
                    TextField {
                        id: searchField
                        objectName: "searchFocus.searchField"
                        Layout.fillWidth: true
                        placeholderText: qsTr("Search jobs")
                        font: Theme.font(12.5)
                        color: Theme.textPrimary
                        background: null
                        padding: 0
                        text: column.workspace.searchText
                        onTextEdited: column.workspace.searchText = text
                    }
                }
            }
            SurfaceButton {
                objectName: "searchFocus.focusesButton"
                symbol: "sparkles"
                title: qsTr("Focuses")
                badge: column.workspace.focusCount > 0 ? String(column.workspace.focusCount) : ""
                tip: qsTr("Search Focuses — semantic job discovery")
                onClicked: column.workspace.isManagerOpen = true
            }
            SurfaceButton {
                objectName: "searchFocus.filtersButton"
                symbol: "line.3.horizontal.decrease"
                title: qsTr("Filters")
                tip: qsTr("Global filters — apply to every focus")
                onClicked: column.workspace.openFilterPanel()
            }
        }

        // --- composition bar ---
        RowLayout {
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            Layout.bottomMargin: 7
            spacing: 14
            LayerCheckBox {
                objectName: "searchFocus.focusLayerToggle"
                text: qsTr("Search Focus")
                checked: column.workspace.focusEnabled
                enabled: column.workspace.selectedFocusCount > 0 || column.workspace.isFocusUnavailable
                onToggled: {
                    const on = checked
                    checked = Qt.binding(() => column.workspace.focusEnabled)
                    column.workspace.startSetFocusEnabled(on)
                }
            }
            LayerCheckBox {
                objectName: "searchFocus.filterLayerToggle"
                text: qsTr("Filters")
                checked: column.workspace.filtersEnabled
                enabled: column.workspace.composition !== "filtersOnly"
                onToggled: {
                    const on = checked
                    checked = Qt.binding(() => column.workspace.filtersEnabled)
                    column.workspace.startSetFiltersEnabled(on)
                }
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.borderSubtle }

        // --- list header ---
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                Button {
                    id: selector
                    objectName: "searchFocus.selector"
                    visible: column.layered && column.workspace.focusCount > 0
                    flat: true
                    padding: 2
                    Accessible.name: qsTr("Matching any %1").arg(column.workspace.selectorCountLabel)
                    contentItem: Row {
                        spacing: 5
                        Text { text: qsTr("Matching any"); textFormat: Text.PlainText; font: Theme.font(11); color: Theme.textMuted }
                        Text {
                            objectName: "searchFocus.selectorCount"
                            text: column.workspace.selectorCountLabel
                            textFormat: Text.PlainText
                            font: Theme.font(11, Font.Bold)
                            color: Theme.textPrimary
                        }
                        SymbolImage { name: "chevron.down"; size: 8; color: Theme.textMuted; anchors.verticalCenter: parent.verticalCenter }
                    }
                    background: null
                    FocusRing { shown: selector.visualFocus; radius: 6 }
                    onClicked: selectorMenu.popup(selector, 0, selector.height)
                    Menu {
                        id: selectorMenu
                        PopupFocusReturn { popup: selectorMenu }
                        objectName: "searchFocus.selectorMenu"
                        Instantiator {
                            model: column.workspace.focuses
                            delegate: MenuItem {
                                required property var rowData
                                objectName: "searchFocus.selector.focus." + rowData.focusId
                                text: (rowData.selected ? "✓ " : "    ") + rowData.name
                                enabled: rowData.enabled
                                contentItem: Text {
                                    text: parent.text
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font: Theme.font(12)
                                    color: parent.enabled ? Theme.textPrimary : Theme.textMuted
                                }
                                onTriggered: column.workspace.startToggleFocus(rowData.focusId)
                            }
                            onObjectAdded: (index, object) => selectorMenu.insertItem(index, object)
                            onObjectRemoved: (index, object) => selectorMenu.removeItem(object)
                        }
                        MenuSeparator {}
                        MenuItem {
                            objectName: "searchFocus.selector.manage"
                            text: qsTr("Manage focuses…")
                            // The manager opens on behalf of the selector, and gives the keys
                            // back there when it closes, not to this item of a closed menu; with
                            // the ring when the keys chose the item.
                            onTriggered: {
                                InputModality.giveKeys(selector)
                                column.workspace.isManagerOpen = true
                            }
                        }
                    }
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "searchFocus.resultSummary"
                    text: column.workspace.resultSummary
                    textFormat: Text.PlainText
                    font: Theme.font(12, Font.DemiBold)
                    color: Theme.textPrimary
                }
            }
            // The chips of the selected focuses, coloured as in the manager.
            ListView {
                objectName: "searchFocus.chips"
                Layout.fillWidth: true
                implicitHeight: 22
                visible: column.layered && column.workspace.selectedFocusCount > 0
                orientation: ListView.Horizontal
                spacing: 6
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: column.workspace.focuses
                delegate: Rectangle {
                    required property var rowData
                    objectName: "searchFocus.chip." + rowData.focusId
                    visible: rowData.selected
                    width: visible ? chipRow.implicitWidth + 16 : -6
                    height: 22
                    radius: height / 2
                    color: Theme.bgElevated
                    border.color: Theme.borderSubtle
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 5
                        Rectangle { width: 6; height: 6; radius: 3; color: rowData.color; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            text: rowData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            width: Math.min(implicitWidth, 160)
                            font: Theme.font(11, Font.Medium)
                            color: Theme.textSecondary
                        }
                    }
                }
            }
        }

        // --- banners ---
        Banner {
            objectName: "searchFocus.systemBanner"
            visible: column.workspace.jobsBannerMessage.length > 0
            symbol: "exclamationmark.triangle"
            tint: Theme.warning
            message: column.workspace.jobsBannerMessage
            buttonTitle: qsTr("Retry")
            onAct: column.workspace.startRetry()
        }
        Banner {
            objectName: "searchFocus.setupBanner"
            visible: !column.layered && (column.workspace.phase === "noFocuses" || column.workspace.phase === "noEnabledFocuses")
            symbol: "sparkles"
            tint: Theme.accent
            message: column.workspace.phase === "noEnabledFocuses"
                     ? qsTr("Filters are active. Enable a Search Focus to combine semantic matching.")
                     : qsTr("Filters are active. Create a Search Focus whenever you want semantic matching.")
            buttonTitle: column.workspace.phase === "noEnabledFocuses" ? qsTr("Manage Focuses") : qsTr("Create Focus")
            onAct: column.workspace.isManagerOpen = true
        }

        // --- content ---
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            readonly property string state: !column.layered ? "list"
                : column.workspace.phase === "ready" ? "list"
                : column.workspace.phase === "unavailable" ? "unavailable"
                : column.workspace.phase === "noFocuses" ? "empty"
                : column.workspace.phase === "noEnabledFocuses" ? "noEnabled" : "loading"

            ListView {
                id: list
                objectName: "searchFocus.jobList"
                anchors.fill: parent
                anchors.margins: 6
                visible: parent.state === "list"
                clip: true
                spacing: 2
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                model: column.workspace.visibleJobs
                // The rows are one Tab stop; Up and Down open the job beside the selected one
                // (the first, with none of them selected) and bring it into view.
                activeFocusOnTab: true
                keyNavigationEnabled: false
                // Its footer's button, reached after the rows, is brought into view.
                FocusInView { target: list }
                function moveSelection(step) {
                    const rows = column.workspace.visibleJobs
                    if (rows.count === 0)
                        return
                    const current = rows.indexOfKey(column.sidebar.selectedJobId)
                    const next = current < 0 ? 0 : Math.max(0, Math.min(rows.count - 1, current + step))
                    controller.openResult(rows.get(next).jobId)
                    positionViewAtIndex(next, ListView.Contain)
                }
                Keys.onUpPressed: moveSelection(-1)
                Keys.onDownPressed: moveSelection(1)
                // The menu keys open the menu of the row the keys are at (the ringed row).
                RowMenuKeys {
                    list: list
                    onActivated: {
                        const rows = column.workspace.visibleJobs
                        if (rows.count === 0)
                            return
                        const index = Math.max(0, rows.indexOfKey(column.sidebar.selectedJobId))
                        list.positionViewAtIndex(index, ListView.Contain)
                        const slot = list.itemAtIndex(index)
                        if (slot)
                            slot.row.openMenuAtRow()
                    }
                }
                delegate: Item {
                    id: slot
                    required property var rowData
                    required property int index
                    readonly property alias row: jobRow
                    width: ListView.view.width
                    height: 56
                    JobRow {
                        id: jobRow
                        anchors.fill: parent
                        index: slot.index
                        jobId: slot.rowData.jobId
                        title: slot.rowData.title
                        companyName: slot.rowData.companyName
                        logoUrl: slot.rowData.logoUrl
                        jobFunction: slot.rowData.jobFunction
                        jobFunctionColor: slot.rowData.jobFunctionColor
                        locationLabel: slot.rowData.locationLabel
                        dateText: slot.rowData.dateText
                        matchScore: slot.rowData.matchScore
                        matchScoreColor: slot.rowData.matchScoreColor
                        userStatus: slot.rowData.userStatus
                        fundingBadge: slot.rowData.fundingBadge
                        acceleratorBadge: slot.rowData.acceleratorBadge
                        isNew: slot.rowData.isNew
                        jobUrl: slot.rowData.jobUrl
                        opensListing: slot.rowData.opensListing
                        accessibilityLabel: slot.rowData.accessibilityLabel
                        pendingRemoval: false
                        isSelected: column.sidebar.selectedJobId === slot.rowData.jobId
                        // The ring after the keys, not after a click (the selection shows the row).
                        showsFocus: list.activeFocus && InputModality.keyboard && (isSelected || (slot.index === 0
                                    && column.workspace.visibleJobs.indexOfKey(column.sidebar.selectedJobId) < 0))
                        // Triage here is by the keys and the detail's buttons only.
                        offersTriage: false
                        // A click leaves the keys in the rows, so the arrows go on from the
                        // clicked row and Tab from the list's place in the order.
                        onClicked: {
                            list.forceActiveFocus(Qt.MouseFocusReason)
                            controller.openResult(slot.rowData.jobId)
                        }
                        onOpenInBrowser: controller.openInBrowser(slot.rowData.jobId)
                    }
                }
                footer: Item {
                    width: ListView.view.width
                    height: footerColumn.implicitHeight
                    Column {
                        id: footerColumn
                        width: parent.width
                        LoadMoreFooter {
                            width: parent.width
                            visible: column.workspace.hasMore && !column.workspace.hasSearchQuery
                            workspace: column.workspace
                            listView: list
                        }
                        Column {
                            objectName: "searchFocus.noResults"
                            width: parent.width
                            visible: column.workspace.visibleJobs.count === 0 && !column.workspace.isLoadingJobs
                            topPadding: 40
                            bottomPadding: 40
                            spacing: 8
                            SymbolImage { anchors.horizontalCenter: parent.horizontalCenter; name: "magnifyingglass"; size: 20; color: Theme.textMuted }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: qsTr("No jobs match right now")
                                textFormat: Text.PlainText
                                font: Theme.font(13, Font.DemiBold)
                                color: Theme.textPrimary
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: Math.min(280, parent.width - 24)
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.WordWrap
                                text: qsTr("Your focuses are saved. Try selecting more focuses or widening global filters.")
                                textFormat: Text.PlainText
                                font: Theme.font(12)
                                color: Theme.textMuted
                            }
                        }
                    }
                }
            }

            ColumnLayout {
                objectName: "searchFocus.loading"
                anchors.centerIn: parent
                visible: parent.state === "loading"
                spacing: 10
                BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: parent.visible && column.shown; implicitWidth: 20; implicitHeight: 20 }
                Text { text: qsTr("Loading your Search Focuses…"); textFormat: Text.PlainText; font: Theme.font(12); color: Theme.textMuted }
            }

            StateMessage {
                objectName: "searchFocus.unavailable"
                visible: parent.state === "unavailable"
                symbol: "wifi.exclamationmark"
                title: qsTr("Search Focuses are unreachable")
                message: column.workspace.phaseMessage
                buttonTitle: qsTr("Try again")
                buttonName: "searchFocus.tryAgain"
                onAct: column.workspace.startReloadFocuses()
            }
            StateMessage {
                objectName: "searchFocus.emptyState"
                visible: parent.state === "empty"
                symbol: "sparkles"
                symbolColor: Theme.accent
                title: qsTr("Describe the work you want to do")
                message: qsTr("A Search Focus understands role intent — not just exact titles.")
                buttonTitle: qsTr("Create your first Search Focus")
                buttonName: "searchFocus.createFirst"
                onAct: column.workspace.isManagerOpen = true
            }
            StateMessage {
                objectName: "searchFocus.noEnabledState"
                visible: parent.state === "noEnabled"
                symbol: "sparkles"
                title: qsTr("No enabled Search Focuses")
                message: qsTr("Open the manager to create an enabled focus before browsing jobs.")
                buttonTitle: qsTr("Manage Search Focuses")
                buttonName: "searchFocus.manageFocuses"
                onAct: column.workspace.isManagerOpen = true
            }
        }
    }

    // Made afresh for each presentation, so every opening starts in the list.
    Loader {
        objectName: "searchFocus.managerLoader"
        active: column.workspace.isManagerOpen && column.shown
        sourceComponent: SearchFocusManagerSheet { workspace: column.workspace }
    }

    component SurfaceButton: AbstractButton {
        id: surface
        property string symbol
        property string title
        property string badge: ""
        property string tip
        padding: 0
        implicitWidth: surfaceRow.implicitWidth + 18
        implicitHeight: surfaceRow.implicitHeight + 12
        Accessible.name: title
        PlainToolTip { visible: surface.hovered; text: surface.tip; delay: 600 }
        background: Rectangle {
            radius: 8
            color: Theme.bgElevated
            border.color: surface.visualFocus ? Theme.keyboardFocus : Theme.borderSubtle
            border.width: surface.visualFocus ? 2 : 1
        }
        contentItem: Item {
            Row {
                id: surfaceRow
                anchors.centerIn: parent
                spacing: 5
                SymbolImage { name: surface.symbol; size: 11; color: Theme.accent; anchors.verticalCenter: parent.verticalCenter }
                Text { text: surface.title; textFormat: Text.PlainText; font: Theme.font(12, Font.DemiBold); color: Theme.textPrimary }
                Text {
                    objectName: surface.objectName + ".badge"
                    visible: surface.badge.length > 0
                    text: surface.badge
                    textFormat: Text.PlainText
                    font: Theme.font(10, Font.Bold)
                    color: Theme.accentHover
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    component Banner: Rectangle {
        id: banner
        property string symbol
        property color tint
        property string message
        property string buttonTitle
        signal act()
        Layout.fillWidth: true
        implicitHeight: bannerRow.implicitHeight + 14
        color: Theme.withOpacity(tint, 0.08)
        RowLayout {
            id: bannerRow
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 8
            SymbolImage { name: banner.symbol; size: 11; color: banner.tint }
            Text {
                objectName: banner.objectName + ".message"
                Layout.fillWidth: true
                text: banner.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Theme.font(11, Font.Medium)
                color: Theme.textSecondary
            }
            Button {
                objectName: banner.objectName + ".button"
                text: banner.buttonTitle
                font: Theme.font(11, Font.DemiBold)
                onClicked: banner.act()
            }
        }
    }

    component StateMessage: ColumnLayout {
        id: state
        property string symbol
        property color symbolColor: Theme.textMuted
        property string title
        property string message
        property string buttonTitle
        property string buttonName
        signal act()
        anchors.centerIn: parent
        width: Math.min(300, parent.width - 32)
        spacing: 10
        SymbolImage { Layout.alignment: Qt.AlignHCenter; name: state.symbol; size: 22; color: state.symbolColor }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: state.title
            textFormat: Text.PlainText
            font: Theme.font(13, Font.DemiBold)
            color: Theme.textPrimary
        }
        Text {
            objectName: state.objectName + ".message"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 4
            elide: Text.ElideRight
            text: state.message
            textFormat: Text.PlainText
            font: Theme.font(12)
            color: Theme.textMuted
        }
        Button {
            objectName: state.buttonName
            Layout.alignment: Qt.AlignHCenter
            text: state.buttonTitle
            font: Theme.font(12, Font.DemiBold)
            onClicked: state.act()
        }
    }

    // Pages once each time it comes into view; a footer that stays in view waits for a click.
    component LoadMoreFooter: AbstractButton {
        id: footer
        required property SearchFocusWorkspaceViewModel workspace
        required property ListView listView
        objectName: "searchFocus.loadMore"
        property bool wasInView: false
        readonly property bool inView: visible && listView.visible
            && listView.contentY + listView.height >= listView.contentHeight - height - 1
        implicitHeight: footerRow.implicitHeight + 24
        enabled: !workspace.isLoadingJobs
        onInViewChanged: {
            if (inView && !wasInView)
                workspace.startLoadMore()
            wasInView = inView
        }
        onClicked: workspace.startLoadMore()
        Accessible.name: footerText.text
        contentItem: Item {
            Row {
                id: footerRow
                anchors.centerIn: parent
                spacing: 8
                BusyIndicator { visible: footer.workspace.isLoadingJobs; running: visible && footer.visible; width: 14; height: 14; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    id: footerText
                    text: footer.workspace.isLoadingJobs ? qsTr("Loading more…") : qsTr("Load more")
                    textFormat: Text.PlainText
                    font: Theme.font(12, Font.Medium)
                    color: Theme.textSecondary
                }
            }
        }
        background: null
        FocusRing { shown: footer.visualFocus; anchors.margins: 2; radius: 6 }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// The main window's first column: the mode toggle, the sections grouped under JOBS,
// COMPANIES, NETWORK and ACCOUNT with their count badges, the resume analysis's status card
// while one is under way, and the keyboard-shortcuts button pinned below. Selecting a row
// only writes the model's section; everything that follows happens in the model and the
// main window. The view keeps nothing but the hovered row.
Rectangle {
    id: sidebar

    // The window's SidebarViewModel.
    property var viewModel
    // The main window owns whether the shortcut help is open, and what it shows.
    property bool isShortcutHelpPresented: false
    property Component shortcutHelp
    // The resume analysis: "idle", "parsing", "queued", "scoring", "partial", "completed"
    // or "failed", with its progress and the server's estimate (undefined when none).
    property string activeScoringPhase: "idle"
    property int scoringScored: 0
    property int scoringTotal: 0
    property var estimatedSecondsRemaining
    property string scoringAnnouncement
    // Read for the dot after JOBS.
    property var browseFilters: BrowseFilterState
    property string hoveredSection: ""
    readonly property alias shortcutHelpPopup: helpPopup

    signal shortcutHelpOpenRequested()
    signal openResumeAnalysis()
    signal dismissResumeStatus()

    function badgeTint(section) {
        switch (section) {
        case "notInterested": return Theme.danger
        case "applied": return Theme.success
        case "checkLater": return Theme.warning
        }
        return Theme.accent
    }
    // The badge of a row: {state, count}, or undefined for no badge.
    function badgeState(section) {
        return viewModel ? viewModel.badgeStates[section] : undefined
    }
    function accessibilityLabel(section) {
        const title = SidebarSectionCatalog.title(section)
        const badge = badgeState(section)
        if (!badge)
            return title
        if (badge.state !== "exact")
            return title + ", updating count"
        return title + ", " + badge.count + " items"
    }
    function isRefreshing(section) {
        return viewModel ? viewModel.refreshingJobCounts.indexOf(SidebarSectionCatalog.canonicalCountSection(section)) >= 0 : false
    }
    // The sections in the order shown: the rows are one Tab stop, the selected row (the first
    // while the selection is none of them), and the arrows move the selection along them.
    readonly property var sections: SidebarSectionCatalog.jobInboxItems.concat(
        SidebarSectionCatalog.jobPipelineItems, SidebarSectionCatalog.jobArchiveItems,
        SidebarSectionCatalog.companyItems, SidebarSectionCatalog.networkItems, SidebarSectionCatalog.accountItems)
    readonly property string keySection: viewModel && sections.indexOf(viewModel.selectedSection) >= 0
                                         ? viewModel.selectedSection : sections[0]
    function rowFor(section) {
        for (let i = 0; i < content.children.length; ++i) {
            if (content.children[i].objectName === "sidebar-" + section)
                return content.children[i]
        }
        return null
    }
    function moveByKey(from, event) {
        // Return, Enter and Space choose the row with the keys; held or modified they choose
        // nothing, and go no further.
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            if (viewModel && PressKeys.isPressKey(event))
                viewModel.selectedSection = from
            return
        }
        const at = sections.indexOf(from)
        const target = event.key === Qt.Key_Up ? sections[Math.max(0, at - 1)]
                     : event.key === Qt.Key_Down ? sections[Math.min(sections.length - 1, at + 1)]
                     : event.key === Qt.Key_Home ? sections[0]
                     : event.key === Qt.Key_End ? sections[sections.length - 1]
                     : undefined
        if (target === undefined || event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
            return
        event.accepted = true
        if (viewModel)
            viewModel.selectedSection = target
    }
    // The keys follow the selection, however it moved, while they are on the rows.
    onKeySectionChanged: {
        const row = rowFor(keySection)
        if (row && sections.some(section => { const other = rowFor(section); return other && other.activeFocus }))
            row.forceActiveFocus(Qt.TabFocusReason)
    }
    // Gives the keys to the selected section's row, with its ring; false with no row to take
    // them.
    function takeKeys() {
        const row = rowFor(keySection)
        if (!row)
            return false
        row.forceActiveFocus(Qt.TabFocusReason)
        return true
    }
    function openShortcutHelp() {
        shortcutHelpOpenRequested()
        isShortcutHelpPresented = true
    }

    color: Theme.bgSidebar
    implicitWidth: Theme.sidebarWidth

    Flickable {
        id: list
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: divider.top
        contentHeight: content.implicitHeight + 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        FocusInView { target: list }

        Column {
            id: content
            x: 8
            y: 4
            width: list.width - 16
            spacing: 0

            JobsPelloraToggle {
                width: parent.width
                viewModel: sidebar.viewModel
            }
            Item { width: 1; height: 8 }

            SidebarHeader {
                title: "JOBS"
                showsDot: sidebar.browseFilters ? sidebar.browseFilters.hasNonDefaultFilters : false
            }
            SidebarGroupHeader { title: "Inbox" }
            Repeater { model: SidebarSectionCatalog.jobInboxItems; delegate: rowComponent }
            SidebarGroupHeader { title: "Pipeline" }
            Repeater { model: SidebarSectionCatalog.jobPipelineItems; delegate: rowComponent }
            SidebarGroupHeader { title: "Archive" }
            Repeater { model: SidebarSectionCatalog.jobArchiveItems; delegate: rowComponent }

            SidebarHeader { title: "COMPANIES" }
            Repeater { model: SidebarSectionCatalog.companyItems; delegate: rowComponent }

            SidebarHeader { title: "NETWORK" }
            Repeater { model: SidebarSectionCatalog.networkItems; delegate: rowComponent }

            Item {
                width: parent.width
                height: 13
                Rectangle { anchors.verticalCenter: parent.verticalCenter; width: parent.width; height: 1; color: Theme.borderSubtle }
            }

            SidebarHeader { title: "ACCOUNT" }
            Repeater { model: SidebarSectionCatalog.accountItems; delegate: rowComponent }

            Item {
                width: parent.width
                visible: sidebar.activeScoringPhase !== "idle"
                height: visible ? card.implicitHeight + 18 : 0
                ResumeScoringSidebarCard {
                    id: card
                    y: 10
                    width: parent.width
                    phase: sidebar.activeScoringPhase
                    scored: sidebar.scoringScored
                    total: sidebar.scoringTotal
                    estimatedSecondsRemaining: sidebar.estimatedSecondsRemaining
                    announcement: sidebar.scoringAnnouncement
                    onOpen: sidebar.openResumeAnalysis()
                    onDismiss: sidebar.dismissResumeStatus()
                }
            }
        }
    }

    Rectangle {
        id: divider
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: shortcutButton.top
        height: 1
        color: Theme.borderSubtle
    }

    PlainButton {
        id: shortcutButton
        objectName: "sidebar-shortcut-help"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: shortcutLabel.implicitHeight + 24

        text: qsTr("Keyboard shortcuts")
        ring.anchors.margins: 4
        onClicked: sidebar.openShortcutHelp()

        Row {
            id: shortcutLabel
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Text {
                textFormat: Text.PlainText
                width: 20
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                text: SidebarSectionCatalog.glyph("keyboard")
                font.family: Theme.symbolFontFamily
                font.pixelSize: 16
                color: Theme.textSecondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Keyboard shortcuts")
                textFormat: Text.PlainText
                font: Theme.bodyFont
                color: Theme.textSecondary
            }
        }
        ToolTip {
            parent: shortcutButton
            visible: shortcutButton.hovered
            delay: 600
            text: qsTr("Keyboard shortcuts")
        }

        // A dialog, so that a reader hears it by its title and reads the shortcuts inside.
        Dialog {
            id: helpPopup
            PopupFocusReturn { popup: helpPopup }
            objectName: "sidebar-shortcut-help-popover"
            title: qsTr("Keyboard shortcuts")
            header: null
            x: parent.width + 8
            y: parent.height - height
            visible: sidebar.isShortcutHelpPresented
            padding: 0
            focus: true
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
            onClosed: sidebar.isShortcutHelpPresented = false
            background: Rectangle { color: Theme.bgElevated; radius: Theme.radiusMD; border.color: Theme.borderDefault }
            contentItem: Loader { sourceComponent: sidebar.shortcutHelp }
        }
    }

    component SidebarHeader: Item {
        property string title
        property bool showsDot: false
        width: parent ? parent.width : 0
        height: headerRow.implicitHeight + 14
        Accessible.role: Accessible.Heading
        Accessible.name: title
        Row {
            id: headerRow
            x: 8
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            spacing: 4
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: title
                textFormat: Text.PlainText
                font: Theme.font(12, Font.Medium)
                color: Theme.textMuted
            }
            Rectangle {
                objectName: "sidebar-filter-dot"
                visible: showsDot
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6
                radius: 3
                color: Theme.accent
            }
        }
    }

    component SidebarGroupHeader: Item {
        property string title
        width: parent ? parent.width : 0
        height: groupText.implicitHeight + 8
        Accessible.role: Accessible.Heading
        Accessible.name: title
        Text {
            id: groupText
            x: 8
            y: 4
            text: title
            textFormat: Text.PlainText
            font: Theme.font(10, Font.DemiBold)
            color: Theme.withOpacity(Theme.textMuted, 0.9)
        }
    }

    Component {
        id: rowComponent

        Item {
            id: row

            required property string modelData
            readonly property string section: modelData
            readonly property bool isSelected: sidebar.viewModel ? sidebar.viewModel.selectedSection === section : false
            readonly property bool isHovered: sidebar.hoveredSection === section
            readonly property var badge: sidebar.badgeState(section)

            objectName: "sidebar-" + section
            width: parent ? parent.width : 0
            height: rowContent.implicitHeight + 10

            Accessible.role: Accessible.ListItem
            Accessible.name: sidebar.accessibilityLabel(section)
            Accessible.description: "Navigate to " + SidebarSectionCatalog.title(section)
            Accessible.selectable: true
            Accessible.selected: isSelected
            Accessible.onPressAction: if (sidebar.viewModel) sidebar.viewModel.selectedSection = section
            readonly property bool isKeyRow: section === sidebar.keySection
            activeFocusOnTab: isKeyRow
            // The row with the keys keeps its stop until they have left it (an item given the
            // keys cannot give it up), then follows the selection again.
            function followSelection() {
                if (!activeFocus && activeFocusOnTab !== isKeyRow)
                    activeFocusOnTab = Qt.binding(() => row.isKeyRow)
            }
            onActiveFocusChanged: if (!activeFocus) Qt.callLater(followSelection)
            Keys.onPressed: (event) => sidebar.moveByKey(row.section, event)

            Rectangle {
                objectName: "background"
                anchors.fill: parent
                anchors.topMargin: 1
                anchors.bottomMargin: 1
                radius: 4
                color: row.isSelected ? Theme.bgElevated
                     : row.isHovered ? Theme.withOpacity(Theme.bgElevated, 0.5)
                     : "transparent"
                FocusRing { shown: row.activeFocus; anchors.margins: 0; radius: 4 }
            }

            Row {
                id: rowContent
                x: 8
                width: parent.width - 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Item {
                    width: 20
                    height: 20
                    anchors.verticalCenter: parent.verticalCenter
                    LinkedInLogoImage {
                        visible: row.section === "network"
                        anchors.centerIn: parent
                        size: 14
                        opacity: row.isSelected ? 1.0 : 0.78
                    }
                    Text {
                        visible: row.section !== "network"
                        anchors.centerIn: parent
                        text: SidebarSectionCatalog.glyph(SidebarSectionCatalog.iconName(row.section))
                        textFormat: Text.PlainText
                        font.family: Theme.symbolFontFamily
                        font.pixelSize: 16
                        color: row.isSelected ? Theme.accent : Theme.textSecondary
                    }
                }
                Text {
                    id: titleText
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 28 - (badgeItem.visible ? badgeItem.width + 16 : 0)
                    text: SidebarSectionCatalog.title(row.section)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.bodyFont
                    color: row.isSelected ? Theme.textPrimary : Theme.textSecondary
                }
            }

            CountBadge {
                id: badgeItem
                objectName: "sidebar-count-" + row.section
                visible: row.badge !== undefined
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                countState: row.badge ? row.badge.state : "loading"
                count: row.badge ? row.badge.count : 0
                isSelected: row.isSelected
                tint: sidebar.badgeTint(row.section)
                pulseNonce: sidebar.viewModel && sidebar.viewModel.pulseNonce[row.section] !== undefined
                            ? sidebar.viewModel.pulseNonce[row.section] : 0
                isRefreshing: sidebar.isRefreshing(row.section)
            }

            MouseArea {
                id: rowArea
                anchors.fill: parent
                hoverEnabled: true
                onEntered: sidebar.hoveredSection = row.section
                onExited: if (sidebar.hoveredSection === row.section) sidebar.hoveredSection = ""
                onClicked: if (sidebar.viewModel) sidebar.viewModel.selectedSection = row.section
            }
            ToolTip {
                parent: row
                visible: rowArea.containsMouse
                delay: 800
                text: SidebarSectionCatalog.title(row.section)
            }
        }
    }
}

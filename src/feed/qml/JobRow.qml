import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// One job of the list, 56 high: logo, title with the new-job dot and role badge, company
// line with badges and location, and the date, match and status column. A departing row
// fades out and slides right while its removal is pending. Triage leaves the row through
// action(); opening the listing goes through the controller's link gate.
Rectangle {
    id: row

    required property int index
    required property var jobId
    required property string title
    required property string companyName
    required property url logoUrl
    required property string jobFunction
    required property color jobFunctionColor
    required property string locationLabel
    required property string dateText
    required property var matchScore
    required property string matchScoreColor
    required property string userStatus
    required property string fundingBadge
    required property string acceleratorBadge
    required property bool isNew
    required property string jobUrl
    // The link gate opens jobUrl: only then does the menu offer to open it.
    required property bool opensListing
    required property string accessibilityLabel
    required property bool pendingRemoval

    property bool isSelected: false
    // The keys are on the list, at this row.
    property bool showsFocus: false
    // False where the list takes no triage from its rows: the menu offers none.
    property bool offersTriage: true
    readonly property bool hovered: hover.hovered

    signal clicked()
    signal action(string action)
    signal openInBrowser()

    objectName: "feed.job-row." + jobId
    width: ListView.view ? ListView.view.width : 400
    height: 56
    color: isSelected ? Theme.bgElevated : hovered ? Theme.withOpacity(Theme.bgElevated, 0.5) : "transparent"
    opacity: pendingRemoval ? 0 : 1
    transform: Translate { x: row.pendingRemoval ? 60 : 0; Behavior on x { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } } }
    Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }

    Accessible.role: Accessible.ListItem
    Accessible.name: accessibilityLabel
    Accessible.description: qsTr("Select to open job details. Press Shift+F10 for more actions")
    Accessible.selectable: true
    Accessible.selected: isSelected

    FocusRing { shown: row.showsFocus; anchors.margins: 2; radius: 4 }

    HoverHandler { id: hover }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: row.clicked()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: {
            menu.active = true
            menu.item.popup()
        }
    }

    // The menu opened from the keyboard (the list's RowMenuKeys): at the row, whose place the
    // keys stand for, below it or, with no room there, above it, so the row stays in sight;
    // its first item takes the keys, and Escape gives them back to the list.
    function openMenuAtRow() {
        menu.active = true
        const rowMenu = menu.item
        rowMenu.popup(row, 12, row.height - 8)
        // Moved up before it is drawn when it has no room below. Its height is taken from its
        // items, shown now: the menu's own list lays them out only later, on its first showing.
        let menuHeight = rowMenu.topPadding + rowMenu.bottomPadding
        for (let at = 0; at < rowMenu.count; ++at)
            menuHeight += rowMenu.itemAt(at).visible ? rowMenu.itemAt(at).height : 0
        if (row.Window.height - row.mapToItem(null, 0, row.height).y < menuHeight)
            rowMenu.y = 8 - menuHeight
        for (let at = 0; at < rowMenu.count; ++at) {
            const item = rowMenu.itemAt(at)
            // (A separator has no text.)
            if (item.visible && item.enabled && item.text !== undefined) {
                rowMenu.currentIndex = at
                break
            }
        }
    }

    Row {
        id: leading
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        CompanyLogoView {
            anchors.verticalCenter: parent.verticalCenter
            url: row.logoUrl
            companyName: row.companyName
            size: 28
        }

        Column {
            spacing: 2
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 12 - 28 - 10 - trailing.width - 24

            Row {
                spacing: 4
                width: parent.width
                Text {
                    objectName: "feed.row-title"
                    text: row.title
                    textFormat: Text.PlainText
                    font: Theme.headlineFont
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    width: Math.min(implicitWidth, parent.width - badge.width - 14)
                }
                NewJobPulseDot {
                    objectName: "feed.row-new-dot"
                    visible: row.isNew
                    anchors.verticalCenter: parent.verticalCenter
                }
                Rectangle {
                    id: badge
                    objectName: "feed.row-role"
                    anchors.verticalCenter: parent.verticalCenter
                    width: roleText.implicitWidth + 10; height: roleText.implicitHeight + 2
                    radius: height / 2
                    color: row.jobFunctionColor
                    Text {
                        id: roleText
                        anchors.centerIn: parent
                        text: row.jobFunction
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 9
                        font.weight: Font.Medium
                    }
                }
            }
            // The company's name gives way to its badges, and the location to the name: a
            // long name ends in an ellipsis instead of at the line's edge, its badges shown.
            Row {
                id: companyLine
                readonly property real badgesWidth: (funding.visible ? funding.width + spacing : 0)
                                                    + (accelerator.visible ? accelerator.width + spacing : 0)
                readonly property real locationRoom: width - companyText.width - badgesWidth - spacing
                spacing: 4
                width: parent.width
                clip: true
                Text {
                    id: companyText
                    objectName: "feed.row-company"
                    width: Math.min(implicitWidth, Math.max(0, companyLine.width - companyLine.badgesWidth))
                    text: row.companyName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
                Rectangle {
                    id: funding
                    objectName: "feed.row-funding"
                    visible: row.fundingBadge.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: fundingText.implicitWidth + 10; height: fundingText.implicitHeight + 2
                    radius: height / 2
                    color: Theme.bgSurface
                    Text {
                        id: fundingText
                        anchors.centerIn: parent
                        text: row.fundingBadge
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        color: Theme.textMuted
                        font.pixelSize: 10
                        font.weight: Font.Medium
                    }
                }
                Rectangle {
                    id: accelerator
                    objectName: "feed.row-accelerator"
                    visible: row.acceleratorBadge.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: acceleratorText.width + 8; height: acceleratorText.implicitHeight + 2
                    radius: height / 2
                    color: Qt.rgba(0.76, 0.25, 0.05, 1)
                    Text {
                        id: acceleratorText
                        anchors.centerIn: parent
                        // A batch is a few letters ("YC W24"); the server's word is cut past that.
                        width: Math.min(implicitWidth, 64)
                        text: row.acceleratorBadge
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: "white"
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                    }
                }
                Text {
                    objectName: "feed.row-location"
                    visible: row.locationLabel.length > 0 && companyLine.locationRoom >= 24
                    width: Math.min(implicitWidth, companyLine.locationRoom)
                    text: "\u00b7 " + row.locationLabel
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }

    Column {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            anchors.right: parent.right
            text: row.dateText
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textMuted
        }
        Row {
            anchors.right: parent.right
            spacing: 4
            Rectangle {
                objectName: "feed.row-match"
                visible: row.matchScore !== undefined && row.matchScore !== null
                width: scoreText.implicitWidth + 10; height: scoreText.implicitHeight + 2
                radius: height / 2
                color: row.matchScoreColor.length > 0 ? "#" + row.matchScoreColor : "transparent"
                Text {
                    id: scoreText
                    anchors.centerIn: parent
                    text: (row.matchScore !== undefined && row.matchScore !== null ? row.matchScore : "") + "%"
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                }
            }
            StatusBadge {
                objectName: "feed.job-row.status"
                visible: row.userStatus.length > 0
                status: visible ? row.userStatus : undefined
            }
        }
    }

    // Made on the first right-click or menu key: most rows never open their menu, and a
    // menu per row made every new row dearer to create while scrolling.
    Loader {
        id: menu
        active: false
        sourceComponent: JobRowMenu {
            userStatus: row.userStatus
            hasJobUrl: row.jobUrl.length > 0
            opensListing: row.opensListing
            offersTriage: row.offersTriage
            onAction: (name) => row.action(name)
            onOpenInBrowser: row.openInBrowser()
            onCopyLink: Clipboard.copyText(row.jobUrl)
            onCopyTitle: Clipboard.copyText(row.title)
            onCopyCompany: Clipboard.copyText(row.companyName)
        }
    }
}

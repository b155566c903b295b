import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The identity of a job at the top of the detail pane: logo (or the back chevron in a
// company's screen), title, company and location, the metadata row and the link to all of
// the company's jobs. Below 520 points, or where the buttons would leave the title less than
// 240 (beside the docked co-pilot), the buttons move below and the company line stacks and
// drops its dot; where even a row of them is too wide there, they stand one under another.
Item {
    id: header
    objectName: "job-detail.header"

    required property JobDetailScreen screen
    required property var job
    property bool showBackButton: false
    readonly property bool showsConnectionsChip: screen.connections.list.networkTotal >= 1
    // The title's room beside the logo and the buttons, were they all on one row. Summed from
    // the pieces, not read from the rows' layouts: a layout's own size settles while the grid
    // is laid out, and the grid would then change its columns inside its own layout pass.
    readonly property real buttonsWidth: (showsConnectionsChip ? chip.implicitWidth + buttons.columnSpacing : 0)
                                         + (shareButton.item ? shareButton.implicitWidth + buttons.columnSpacing : 0)
                                         + copyButton.implicitWidth
    readonly property real leadingWidth: (showBackButton ? backButton.implicitWidth + 12 : 0) + logo.implicitWidth
    readonly property real titleRoom: width - 32 - leadingWidth - buttonsWidth - 2 * identity.columnSpacing
    readonly property bool compact: width < 520 || titleRoom < 240
    // Below, the buttons stand one under another where a row of them is wider than the pane
    // (the detail column of the smallest window, with the people chip).
    readonly property bool stacksButtons: compact && buttonsWidth > width - 32

    signal backRequested()
    // The people chip was pressed: the pane brings the connections into view.
    signal connectionsChipTapped()

    implicitHeight: identity.implicitHeight + 32

    // Logo, identity and buttons side by side; in a narrow pane the buttons move below, so
    // the title keeps a readable width and "Copy job details" its whole label.
    // The keyboard's ring of a button that draws no box of its own, a little outside it (the
    // button gives its insets); shown only while Tab has put the keys there.
    component KeyRing: Rectangle {
        required property AbstractButton button
        visible: button.visualFocus
        radius: 4
        color: "transparent"
        border.width: 2
        border.color: Theme.keyboardFocus
    }

    GridLayout {
        id: identity
        x: 16
        y: 16
        width: header.width - 32
        columns: header.compact ? 2 : 3
        columnSpacing: 12
        rowSpacing: 10

        RowLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 12
            AbstractButton {
                id: backButton
                objectName: "job-detail.back"
                visible: header.showBackButton
                Layout.alignment: Qt.AlignTop
                implicitWidth: 24
                implicitHeight: 40
                hoverEnabled: true
                Accessible.name: qsTr("Go back to company")
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Back to company (Esc)")
                onClicked: header.backRequested()
                topInset: 6
                bottomInset: 6
                background: KeyRing { button: backButton }
                contentItem: SymbolImage { name: "chevron.left"; size: 14; color: parent.hovered ? Theme.textPrimary : Theme.textSecondary }
            }
            AbstractButton {
                id: logo
                objectName: "job-detail.logo"
                Layout.alignment: Qt.AlignTop
                implicitWidth: 40
                implicitHeight: 40
                enabled: !header.showBackButton
                // The logo, the name and the link beside it all lead to the company: each
                // says which it is, and what it does in its description.
                Accessible.name: qsTr("%1 logo").arg(header.job.companyName || "")
                Accessible.description: qsTr("View all jobs at ") + header.job.companyName
                onClicked: header.screen.navigateToCompany("header_logo")
                leftInset: -3
                rightInset: -3
                topInset: -3
                bottomInset: -3
                background: KeyRing { button: logo; radius: 8 }
                contentItem: CompanyLogoView {
                    url: header.job.logoUrl || ""
                    companyName: header.job.companyName || ""
                    size: 40
                }
            }
        }


        // Takes the room the logo and the buttons leave, never more: long texts wrap or
        // elide, and the buttons keep their full labels.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            Layout.alignment: Qt.AlignTop
            spacing: 4

            Text {
                objectName: "job-detail.title"
                Layout.fillWidth: true
                text: header.job.title || ""
                textFormat: Text.PlainText
                // A word longer than the column breaks rather than running past it.
                wrapMode: Text.Wrap
                font: Theme.titleFont
                color: Theme.textPrimary
                Accessible.name: text
            }

            // Names and places are the server's: however long, they are cut to the pane.
            GridLayout {
                Layout.fillWidth: true
                columns: header.compact ? 1 : 3
                columnSpacing: 6
                rowSpacing: 2
                AbstractButton {
                    id: companyName
                    objectName: "job-detail.company"
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.ceil(companyText.implicitWidth)
                    enabled: !header.showBackButton
                    hoverEnabled: true
                    implicitWidth: companyText.implicitWidth
                    implicitHeight: companyText.implicitHeight
                    Accessible.name: header.job.companyName || ""
                    Accessible.description: qsTr("View all jobs at ") + header.job.companyName
                    onClicked: header.screen.navigateToCompany("header_name")
                    leftInset: -3
                    rightInset: -3
                    topInset: -1
                    bottomInset: -1
                    background: KeyRing { button: companyName }
                    contentItem: Text {
                        id: companyText
                        text: header.job.companyName || ""
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        font.family: Theme.bodyFont.family
                        font.pixelSize: Theme.bodyFont.pixelSize
                        font.underline: companyName.hovered && !header.showBackButton
                        color: companyName.hovered && !header.showBackButton ? Theme.accent : Theme.textSecondary
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    visible: !header.compact && (header.job.location || "").length > 0
                    text: "·"
                    color: Theme.textMuted
                }
                Text {
                    Layout.fillWidth: true
                    visible: (header.job.location || "").length > 0
                    text: header.job.location || ""
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    font: Theme.bodyFont
                    color: Theme.textSecondary
                }
            }

            JobMetadataRow {
                Layout.fillWidth: true
                job: header.job
            }

            JobUnavailableSignal {
                visible: header.screen.unavailableSignal.kind !== undefined
                Layout.topMargin: 4
                Layout.fillWidth: true
                signalModel: header.screen.unavailableSignal
            }

            AbstractButton {
                id: companyLink
                objectName: "job-detail.company-link"
                visible: !header.showBackButton
                Layout.topMargin: 2
                Layout.fillWidth: true
                Layout.maximumWidth: Math.ceil(linkRow.implicitWidth)
                implicitWidth: linkRow.implicitWidth
                implicitHeight: linkRow.implicitHeight
                hoverEnabled: true
                Accessible.name: (header.screen.isUnavailable ? qsTr("View open roles at ") : qsTr("View all jobs at ")) + header.job.companyName
                PlainToolTip {
                    visible: parent.hovered
                    text: !visible ? "" : (header.screen.isUnavailable ? qsTr("View open roles at ") : qsTr("See every open role at "))
                                          + header.job.companyName
                }
                onClicked: header.screen.navigateToCompany("header_button")
                leftInset: -3
                rightInset: -3
                topInset: -2
                bottomInset: -2
                background: KeyRing { button: companyLink }
                contentItem: RowLayout {
                    id: linkRow
                    spacing: 4
                    SymbolImage { name: "building.2"; size: 10; color: Theme.accent }
                    Text {
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        text: (header.screen.isUnavailable ? qsTr("View open roles at ") : qsTr("View all jobs at ")) + header.job.companyName
                        textFormat: Text.PlainText
                        font.family: Theme.captionFont.family
                        font.pixelSize: Theme.captionFont.pixelSize
                        font.weight: Font.Medium
                        color: Theme.accent
                    }
                    SymbolImage { name: "arrow.up.right"; size: 9; color: Theme.accent }
                }
            }
        }
        GridLayout {
            id: buttons
            objectName: "job-detail.header-buttons"
            Layout.alignment: Qt.AlignTop
            Layout.columnSpan: header.compact ? 2 : 1
            Layout.minimumWidth: implicitWidth
            columns: header.stacksButtons ? 1 : 3
            columnSpacing: 12
            rowSpacing: 8
            JobConnectionsDensityChip {
                id: chip
                objectName: "job-detail.connections-chip"
                shown: header.showsConnectionsChip
                Layout.alignment: Qt.AlignTop
                Layout.minimumWidth: implicitWidth
                count: header.screen.connections.list.networkTotal
                companyName: header.job.companyName || ""
                onClicked: header.connectionsChipTapped()
            }
            // The share button comes and goes with the job it shares.
            Loader {
                id: shareButton
                Layout.alignment: Qt.AlignTop
                Layout.minimumWidth: implicitWidth
                active: header.screen.share !== null
                sourceComponent: JobShareButton { share: header.screen.share }
            }
            AbstractButton {
                id: copyButton
                objectName: "job-detail.copy"
                Layout.alignment: Qt.AlignTop
                Layout.minimumWidth: implicitWidth
                readonly property color tint: header.screen.didCopyForAgent ? Theme.success : Theme.accent
                implicitWidth: copyRow.implicitWidth + 20
                implicitHeight: copyRow.implicitHeight + 12
                hoverEnabled: true
                Accessible.name: header.screen.didCopyForAgent ? qsTr("Job details copied to clipboard") : qsTr("Copy job details for your agent")
                Accessible.description: qsTr("Copies the full job posting as plain text so you can paste it into an AI chatbot")
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Copy the full job posting (title, salary, sponsorship, skills, and description) for your AI agent")
                onClicked: header.screen.copyForAgent()
                background: Rectangle {
                    radius: 4
                    color: Theme.withOpacity(copyButton.tint, 0.1)
                    border.width: copyButton.visualFocus ? 2 : 1
                    border.color: copyButton.visualFocus ? Theme.keyboardFocus : Theme.withOpacity(copyButton.tint, 0.25)
                }
                contentItem: Item {
                    RowLayout {
                        id: copyRow
                        anchors.centerIn: parent
                        spacing: 5
                        SymbolImage { name: header.screen.didCopyForAgent ? "checkmark" : "doc.on.doc"; size: 11; color: copyButton.tint }
                        Text {
                            textFormat: Text.PlainText
                            text: header.screen.didCopyForAgent ? qsTr("Copied") : qsTr("Copy job details")
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: copyButton.tint
                        }
                    }
                }
            }
        }
    }
}

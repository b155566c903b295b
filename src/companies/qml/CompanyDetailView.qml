import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The detail column of one company: header with its star and totals, the function chart,
// and its open roles. Jobs opened here stack on the column's own path, with a way back.
Rectangle {
    id: detail

    required property CompanyDetailBrowseViewModel viewModel
    property var jobPath: []

    readonly property var company: viewModel.company
    readonly property var favorite: viewModel.favorite

    signal jobOpened(var jobId)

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
            objectName: "company.detail.job"
            anchors.fill: parent
            visible: detail.jobPath.length > 0
            jobId: detail.jobPath.length > 0 ? detail.jobPath[detail.jobPath.length - 1] : undefined
            showBackButton: true
            onBackRequested: detail.goBack()
        }
        EmptyStateButton {
            objectName: "company.detail.back"
            x: 16
            y: 14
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
        model: detail.viewModel.visibleJobs
        spacing: 2
        ScrollBar.vertical: ScrollBar {}
        onAtYEndChanged: if (atYEnd && detail.viewModel.hasMore) detail.viewModel.requestMore()

        header: ColumnLayout {
            width: jobs.width
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 20
                spacing: 14
                CompanyLogoView {
                    url: detail.company.logoURL || ""
                    fallbackURL: detail.company.fallbackLogoURL || ""
                    companyName: detail.company.name || ""
                    size: 52
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    RowLayout {
                        spacing: 8
                        Text {
                            objectName: "company.detail.name"
                            text: detail.company.name || ""
                            textFormat: Text.PlainText
                            font: Theme.font(20, Font.DemiBold)
                            color: Theme.textPrimary
                        }
                        Rectangle {
                            visible: (detail.company.fundingBadgeText || "") !== ""
                            implicitWidth: fundingText.implicitWidth + 12
                            implicitHeight: fundingText.implicitHeight + 6
                            radius: 4
                            color: Theme.bgSurface
                            Text {
                                id: fundingText
                                anchors.centerIn: parent
                                text: detail.company.fundingBadgeText || ""
                                textFormat: Text.PlainText
                                font: Theme.font(11, Font.Medium)
                                color: Theme.textSecondary
                            }
                        }
                    }
                    RowLayout {
                        spacing: 10
                        Text {
                            objectName: "company.detail.matching"
                            text: detail.viewModel.matchingCount === undefined
                                  ? qsTr("%1 loaded").arg(Number(detail.viewModel.visibleJobs.length).toLocaleString(Qt.locale(), "f", 0))
                                  : qsTr("%1 matching").arg(Number(detail.viewModel.matchingCount).toLocaleString(Qt.locale(), "f", 0))
                            font: Theme.font(12, Font.DemiBold)
                            color: Theme.accent
                        }
                        Text {
                            objectName: "company.detail.total"
                            visible: detail.viewModel.totalCount !== undefined
                            text: qsTr("%1 total").arg(Number(detail.viewModel.totalCount || 0).toLocaleString(Qt.locale(), "f", 0))
                            font: Theme.captionFont
                            color: Theme.textMuted
                        }
                        Text {
                            text: detail.company.domain || ""
                            textFormat: Text.PlainText
                            font: Theme.captionFont
                            color: Theme.textMuted
                        }
                    }
                }
                Rectangle {
                    objectName: "company-detail-star"
                    implicitWidth: starRow.implicitWidth + 20
                    implicitHeight: starRow.implicitHeight + 12
                    radius: height / 2
                    color: detail.favorite.isFavorite ? Qt.rgba(1, 0.87, 0, 0.16) : Theme.bgElevated
                    Accessible.role: Accessible.Button
                    Accessible.name: detail.favorite.isFavorite ? qsTr("Remove from favorites") : qsTr("Add to favorites")
                    Accessible.description: detail.favorite.isUpdating ? qsTr("Updating") : ""
                    RowLayout {
                        id: starRow
                        anchors.centerIn: parent
                        spacing: 6
                        SymbolImage {
                            name: detail.favorite.isFavorite ? "star.fill" : "star"
                            size: 13
                            color: detail.favorite.isFavorite ? Theme.warning : Theme.textSecondary
                        }
                        Text {
                            text: detail.favorite.isFavorite ? qsTr("Starred") : qsTr("Star")
                            font: Theme.font(12, Font.DemiBold)
                            color: Theme.textPrimary
                        }
                    }
                    TapHandler { onTapped: detail.favorite.toggleStar() }
                }
            }

            CompanyFunctionDistributionView {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                slices: detail.viewModel.functionDistribution
                companyName: detail.company.name || ""
                onSliceSelected: key => detail.viewModel.toggleFunctionNamed(key)
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                implicitHeight: 36
                radius: 6
                color: Theme.bgElevated
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    spacing: 8
                    SymbolImage { name: "magnifyingglass"; size: 13; color: Theme.textMuted }
                    TextInput {
                        id: jobSearch
                        objectName: "company.detail.search"
                        Layout.fillWidth: true
                        text: detail.viewModel.searchText
                        onTextEdited: detail.viewModel.searchText = text
                        onAccepted: detail.viewModel.retry()
                        font: Theme.bodyFont
                        color: Theme.textPrimary
                        clip: true
                        Text {
                            visible: jobSearch.text === ""
                            text: qsTr("Search %1 jobs...").arg(detail.company.name || "")
                            font: Theme.bodyFont
                            color: Theme.textMuted
                        }
                    }
                }
            }
            Text {
                Layout.leftMargin: 20
                text: detail.viewModel.isLoading ? qsTr("Loading roles...") : ""
                visible: text !== ""
                font: Theme.captionFont
                color: Theme.textMuted
            }
            EmptyStateView {
                Layout.fillWidth: true
                Layout.preferredHeight: 260
                visible: !detail.viewModel.isLoading && detail.viewModel.visibleJobs.length === 0
                readonly property bool failed: detail.viewModel.errorMessage !== ""
                readonly property bool searching: detail.viewModel.searchText.trim() !== ""
                icon: failed ? "exclamationmark.triangle" : "briefcase"
                title: failed ? qsTr("Could not load company jobs") : (searching ? qsTr("No matching jobs") : qsTr("No jobs found"))
                subtitle: failed ? detail.viewModel.errorMessage
                                 : searching ? qsTr("No roles at %1 match \"%2\".").arg(detail.company.name || "").arg(detail.viewModel.searchText)
                                             : qsTr("No open positions at %1 match these filters right now.").arg(detail.company.name || "")
                primaryActionTitle: failed ? qsTr("Retry") : (searching ? qsTr("Clear Search") : qsTr("Refresh"))
                primaryActionIcon: searching && !failed ? "xmark.circle" : "arrow.clockwise"
                onPrimaryAction: {
                    if (!failed && searching)
                        detail.viewModel.searchText = ""
                    else
                        detail.viewModel.retry()
                }
            }
        }

        delegate: Rectangle {
            id: jobRow
            required property var modelData
            objectName: "company.detail.job." + modelData.id
            x: 12
            width: jobs.width - 24
            implicitHeight: 54
            radius: 6
            color: jobHover.hovered ? Theme.bgElevated : "transparent"
            HoverHandler { id: jobHover }
            TapHandler { onTapped: detail.openJob(jobRow.modelData.id) }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                spacing: 10
                Rectangle {
                    implicitWidth: 4
                    implicitHeight: 30
                    radius: 2
                    color: jobRow.modelData.functionColor
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: jobRow.modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.headlineFont
                        color: Theme.textPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: jobRow.modelData.location + " · " + jobRow.modelData.functionName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.captionFont
                        color: Theme.textMuted
                    }
                }
                Text {
                    text: jobRow.modelData.date
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textMuted
                }
            }
        }
        footer: Item {
            width: jobs.width
            height: detail.viewModel.isLoadingMore ? 40 : 12
            BusyIndicator {
                anchors.centerIn: parent
                running: detail.viewModel.isLoadingMore
                visible: running
                implicitWidth: 20
                implicitHeight: 20
            }
        }
    }
}

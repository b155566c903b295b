import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The people the user knows at the job's company: a headline, a search, the result line,
// the hiring manager, a row per person (each opens onto its outreach actions) and a pager.
ColumnLayout {
    id: section

    required property JobConnectionsViewModel list
    property string companyName
    property string jobUrl
    signal openResume()

    readonly property bool hasPeople: list.networkTotal >= 1
    readonly property bool searching: list.searchText.length > 0

    spacing: 8

    // Headline
    RowLayout {
        visible: section.hasPeople || section.list.hasHiringManager
        Layout.fillWidth: true
        spacing: 8
        LinkedInLogoImage { size: 20 }
        RowLayout {
            visible: section.hasPeople
            Layout.fillWidth: true
            spacing: 0
            Text { text: qsTr("You know "); textFormat: Text.PlainText; font: Theme.font(15, Font.DemiBold); color: Theme.textPrimary }
            Text {
                objectName: "connections.headline-count"
                text: section.list.networkTotal + " "
                textFormat: Text.PlainText
                font: Theme.font(15, Font.DemiBold)
                color: Theme.accent
            }
            Text {
                Layout.fillWidth: true
                text: (section.list.networkTotal === 1 ? qsTr("person ") : qsTr("people ")) + qsTr("at ") + section.companyName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.font(15, Font.DemiBold)
                color: Theme.textPrimary
            }
        }
        Text {
            visible: !section.hasPeople
            Layout.fillWidth: true
            text: qsTr("Hiring manager at ") + section.companyName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.font(15, Font.DemiBold)
            color: Theme.textPrimary
        }
    }

    // Search
    Rectangle {
        visible: section.hasPeople || section.searching
        Layout.fillWidth: true
        implicitHeight: searchRow.implicitHeight + 16
        radius: 8
        color: Theme.bgElevated
        border.width: 1
        border.color: search.activeFocus ? Theme.borderFocus : Theme.borderDefault
        // A field is no control with visualFocus: its ring follows the reason the keys came.
        FocusRing {
            shown: search.activeFocus && [Qt.TabFocusReason, Qt.BacktabFocusReason, Qt.ShortcutFocusReason].includes(search.focusReason)
            radius: 11
        }
        RowLayout {
            id: searchRow
            x: 11
            y: 8
            width: parent.width - 22
            spacing: 8
            SymbolImage { name: "magnifyingglass"; size: 12; color: Theme.textMuted }
            TextField {
                id: search
                objectName: "connections.search"
                Layout.fillWidth: true
                placeholderText: qsTr("Search by name or title")
                placeholderTextColor: Theme.textMuted
                text: section.list.searchText
                onTextEdited: section.list.searchText = text
                font: Theme.font(13)
                color: Theme.textPrimary
                background: null
                padding: 0
                Accessible.name: qsTr("Search connections by name or title")
            }
            AbstractButton {
                visible: section.searching
                implicitWidth: 16
                implicitHeight: 16
                activeFocusOnTab: true
                Accessible.name: qsTr("Clear search")
                onClicked: section.list.searchText = ""
                contentItem: SymbolImage { name: "xmark.circle.fill"; size: 12; color: Theme.textMuted }
                background: null
            }
        }
    }

    Text {
        objectName: "connections.result-line"
        visible: text.length > 0
        Layout.fillWidth: true
        text: section.list.resultLine
        textFormat: Text.PlainText
        // Hidden without a line (while the next job's people load), it keeps its name rather
        // than being renamed through an empty one.
        Accessible.role: Accessible.StaticText
        onTextChanged: if (text.length > 0) Accessible.name = text
        Component.onCompleted: Accessible.name = text
        wrapMode: Text.Wrap
        font: Theme.font(11)
        color: Theme.textMuted
    }

    // Hiring manager
    ColumnLayout {
        visible: section.list.page === 1 && !section.searching && section.list.hasHiringManager
        Layout.fillWidth: true
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }
            Text { text: qsTr("HIRING MANAGER"); textFormat: Text.PlainText; font: Theme.font(10, Font.DemiBold); color: Theme.textMuted }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: managerRow.implicitHeight + 20
            radius: 8
            color: Theme.bgElevated
            RowLayout {
                id: managerRow
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 10
                ContactAvatar { name: section.list.hiringManager.name || "" }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    Text {
                        objectName: "connections.hiring-manager"
                        Layout.fillWidth: true
                        text: section.list.hiringManager.name || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.font(14, Font.DemiBold)
                        color: Theme.textPrimary
                    }
                    Text {
                        visible: text.length > 0
                        Layout.fillWidth: true
                        text: section.list.hiringManager.title || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.captionFont
                        color: Theme.textSecondary
                    }
                }
                LinkedInLinkButton {
                    visible: (section.list.hiringManager.linkedinUrl || "").length > 0
                    urlString: section.list.hiringManager.linkedinUrl || ""
                }
            }
        }
    }

    Text {
        objectName: "connections.empty"
        readonly property bool shown: section.list.connections.count === 0 && section.list.hasLoaded
                                      && (!section.list.hasHiringManager || section.searching)
        visible: shown
        Layout.fillWidth: true
        Layout.topMargin: 20
        Layout.bottomMargin: 20
        horizontalAlignment: Text.AlignHCenter
        text: section.list.emptyStateText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.captionFont
        color: Theme.textMuted
    }

    // The rows and the page buttons come and go in positioners: they change while job detail
    // may be hidden, and a hidden layout keeps removed items in its arrangement and reads them
    // on its next resize.
    Column {
        id: rows
        visible: rowRepeater.count > 0
        Layout.fillWidth: true
        spacing: section.spacing
        Repeater {
            id: rowRepeater
            model: section.list.connections
            ConnectionRow {
                required property var rowData
                width: rows.width
                person: rowData
                list: section.list
                companyName: section.companyName
                jobUrl: section.jobUrl
                onOpenResume: section.openResume()
            }
        }
    }

    RowLayout {
        visible: section.list.totalPages >= 2
        Layout.fillWidth: true
        Layout.topMargin: 6
        spacing: 6
        Item { Layout.fillWidth: true }
        Row {
            spacing: 6
            Repeater {
                model: section.list.pageItems
                Item {
                    required property var modelData
                    readonly property int number: modelData
                    implicitWidth: number === 0 ? 24 : pageButton.implicitWidth
                    implicitHeight: 28
                    Text {
                        visible: parent.number === 0
                        anchors.centerIn: parent
                        text: "…"
                        textFormat: Text.PlainText
                        font: Theme.font(12)
                        color: Theme.textMuted
                    }
                    AbstractButton {
                        id: pageButton
                        objectName: "connections.page-" + parent.number
                        visible: parent.number !== 0
                        readonly property bool current: parent.number === section.list.page
                        enabled: !section.list.isLoading
                        activeFocusOnTab: true
                        implicitWidth: Math.max(28, label.implicitWidth + 12)
                        implicitHeight: 28
                        Accessible.name: qsTr("Page ") + parent.number
                        onClicked: section.list.goToPage(parent.number)
                        background: Rectangle {
                            radius: 7
                            color: pageButton.current ? Theme.accent : Theme.bgElevated
                            border.width: pageButton.visualFocus ? 2 : (pageButton.current ? 0 : 1)
                            border.color: pageButton.visualFocus ? Theme.accentHover : Theme.borderDefault
                        }
                        contentItem: Text {
                            id: label
                            text: pageButton.parent.number
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font: Theme.font(12, Font.DemiBold)
                            color: pageButton.current ? "white" : Theme.textSecondary
                        }
                    }
                }
            }
        }
        Item { Layout.fillWidth: true }
    }
}

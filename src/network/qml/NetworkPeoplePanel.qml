import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The imported people under a search field, and exactly one of: the error card, still
// placeholder rows during the first load, the list (at most twelve), or the card that
// says why nobody is listed.
ColumnLayout {
    id: panel

    required property NetworkHomeModel model

    signal openJobs()

    readonly property string content: model.errorMessage.length > 0 ? "error"
                                      : model.isLoading && !model.hasLoaded ? "placeholder"
                                      : model.people.count > 0 ? "list" : "empty"
    readonly property var emptyState: model.emptyPeopleState

    spacing: 12

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        Text {
            text: qsTr("People").toUpperCase()
            textFormat: Text.PlainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
            font: Theme.font(12, Font.DemiBold)
            color: Theme.textMuted
        }
        Item { Layout.fillWidth: true }
        // Turns only while something loads, so an idle screen draws nothing.
        BusyIndicator {
            objectName: "network.people-loading"
            visible: panel.model.isLoading || panel.model.isLoadingImportStatus
            running: visible
            implicitWidth: 16
            implicitHeight: 16
        }
    }

    TextField {
        id: search
        objectName: "network.people-search"
        Layout.fillWidth: true
        placeholderText: qsTr("Search names, companies, titles")
        // The placeholder reaches a reader only as the description: the field needs a name.
        Accessible.name: qsTr("Search connections")
        text: panel.model.searchText
        onTextEdited: panel.model.searchText = text
        font: Theme.font(13)
        color: Theme.textPrimary
        placeholderTextColor: Theme.textMuted
        leftPadding: 11
        rightPadding: 11
        topPadding: 8
        bottomPadding: 8
        background: Rectangle {
            radius: 8
            color: Theme.bgElevated
            border.width: 1
            border.color: search.activeFocus ? Theme.borderFocus : Theme.borderSubtle
        }
    }

    // The error card: the message, and a retry of the whole screen.
    Rectangle {
        objectName: "network.people-error"
        visible: panel.content === "error"
        Layout.fillWidth: true
        implicitHeight: errorRow.implicitHeight + 24
        radius: 12
        color: Theme.bgContent
        border.width: 1
        border.color: Theme.borderDefault
        RowLayout {
            id: errorRow
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10
            SymbolImage {
                name: "exclamationmark.triangle.fill"
                size: 13
                color: Theme.warning
            }
            Text {
                Layout.fillWidth: true
                text: panel.model.errorMessage
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.captionFont
                color: Theme.textSecondary
            }
            NetworkButton {
                objectName: "network.people-retry"
                look: "plain"
                text: qsTr("Retry")
                onClicked: panel.model.refreshNetworkData()
            }
        }
    }

    // Still placeholder rows while the first load runs.
    Column {
        objectName: "network.people-placeholder"
        visible: panel.content === "placeholder"
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: 5
            delegate: Rectangle {
                width: parent.width
                height: 54
                radius: 10
                color: Theme.bgContent
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 12
                    spacing: 10
                    Rectangle {
                        width: 30
                        height: 30
                        radius: 15
                        color: Theme.bgElevated
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Column {
                        spacing: 6
                        anchors.verticalCenter: parent.verticalCenter
                        Rectangle { width: 170; height: 10; radius: 3; color: Theme.bgElevated }
                        Rectangle { width: 260; height: 9; radius: 3; color: Theme.bgElevated; opacity: 0.8 }
                    }
                }
            }
        }
    }

    // The people, in the server's order, divided by hairlines.
    Rectangle {
        objectName: "network.people-list"
        visible: panel.content === "list"
        Layout.fillWidth: true
        implicitHeight: rows.implicitHeight
        radius: 12
        color: Theme.bgContent
        border.width: 1
        border.color: Theme.borderDefault
        clip: true
        Column {
            id: rows
            width: parent.width
            Repeater {
                id: people
                model: panel.model.people
                delegate: Column {
                    id: entry
                    required property var rowData
                    required property int index
                    objectName: "network.person." + rowData.key
                    width: rows.width
                    NetworkPersonRow {
                        width: parent.width
                        person: entry.rowData
                    }
                    Rectangle {
                        visible: entry.index < people.count - 1
                        width: parent.width
                        height: 1
                        color: Theme.borderSubtle
                    }
                }
            }
        }
    }

    // Why nobody is listed, with the chips that fit.
    Rectangle {
        objectName: "network.people-empty"
        visible: panel.content === "empty"
        Layout.fillWidth: true
        implicitHeight: emptyColumn.implicitHeight + 60
        radius: 12
        color: Theme.bgContent
        border.width: 1
        border.color: Theme.borderDefault
        ColumnLayout {
            id: emptyColumn
            anchors.centerIn: parent
            width: parent.width - 36
            spacing: 10
            SymbolImage {
                Layout.alignment: Qt.AlignHCenter
                name: panel.emptyState.icon || ""
                size: 26
                color: Theme.textMuted
            }
            Text {
                objectName: "network.people-empty-title"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: panel.emptyState.title || ""
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
                wrapMode: Text.Wrap
                font: Theme.font(14, Font.DemiBold)
                color: Theme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: panel.emptyState.copy || ""
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                wrapMode: Text.Wrap
                font: Theme.captionFont
                color: Theme.textSecondary
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                visible: panel.emptyState.showsRetry || panel.emptyState.showsReviewJobs
                spacing: 8
                NetworkButton {
                    objectName: "network.empty-retry"
                    visible: panel.emptyState.showsRetry || false
                    symbol: "arrow.clockwise"
                    text: qsTr("Retry")
                    onClicked: panel.model.refreshNetworkData()
                }
                NetworkButton {
                    objectName: "network.empty-review-jobs"
                    visible: panel.emptyState.showsReviewJobs || false
                    symbol: "tray.full"
                    text: qsTr("Review Jobs")
                    onClicked: panel.openJobs()
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// A compact, read-only list of a hiring manager and people, each a small card with a
// profile link. No screen shows it yet; its owner hands it everything.
ColumnLayout {
    id: view

    // Rows as the connections list gives them (name, title, linkedinUrl, engagementStatus, key).
    property var connections: []
    // Empty without one: name, title, linkedinUrl.
    property var hiringManager: ({})
    readonly property bool hasManager: (hiringManager.name || "").length > 0

    spacing: 8

    ColumnLayout {
        visible: view.hasManager
        Layout.fillWidth: true
        spacing: 4
        Text { text: qsTr("HIRING MANAGER"); textFormat: Text.PlainText; font: Theme.font(12, Font.Medium); color: Theme.textMuted }
        Card {
            name: view.hiringManager.name || ""
            title: view.hiringManager.title || ""
            linkedinUrl: view.hiringManager.linkedinUrl || ""
            cornerRadius: 8
            isManager: true
        }
    }

    ColumnLayout {
        visible: view.connections.length > 0
        Layout.fillWidth: true
        spacing: 4
        Text {
            text: qsTr("CONNECTIONS (") + view.connections.length + ")"
            textFormat: Text.PlainText
            font: Theme.font(12, Font.Medium)
            color: Theme.textMuted
        }
        // The cards change with the list handed in, which may come while the view is hidden:
        // a positioner holds them, since a hidden layout keeps removed items and reads them on
        // its next resize.
        Column {
            id: connectionCards
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                model: view.connections
                Card {
                    required property var modelData
                    required property int index
                    objectName: "connections.card." + index
                    width: connectionCards.width
                    name: modelData.name || ""
                    title: modelData.title || ""
                    linkedinUrl: modelData.linkedinUrl || ""
                    cornerRadius: 4
                    status: modelData.engagementStatus || ""
                }
            }
        }
    }

    Text {
        visible: view.connections.length === 0 && !view.hasManager
        text: qsTr("No connections found")
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.textMuted
    }

    component Card: Rectangle {
        id: card
        property string name
        property string title
        property string linkedinUrl
        property real cornerRadius: 8
        property bool isManager: false
        property string status
        Layout.fillWidth: true
        implicitHeight: cardRow.implicitHeight + 16
        radius: cornerRadius
        color: Theme.bgElevated
        RowLayout {
            id: cardRow
            x: 8
            y: 8
            width: parent.width - 16
            spacing: 8
            Rectangle {
                implicitWidth: card.isManager ? 32 : 8
                implicitHeight: implicitWidth
                radius: implicitWidth / 2
                color: card.isManager ? Theme.withOpacity(Theme.accent, 0.2)
                     : card.status === "warm" ? Theme.success
                     : card.status === "replied" ? Theme.accent
                     : card.status === "ghosted" ? Theme.danger : Theme.textMuted
                SymbolImage { visible: card.isManager; anchors.centerIn: parent; name: "person"; size: 14; color: Theme.accent }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text { Layout.fillWidth: true; text: card.name; textFormat: Text.PlainText; elide: Text.ElideRight; font: card.isManager ? Theme.headlineFont : Theme.bodyFont; color: Theme.textPrimary }
                Text {
                    visible: text.length > 0
                    Layout.fillWidth: true
                    text: card.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
            }
            AbstractButton {
                visible: ConnectionLinks.hasProfile(card.linkedinUrl)
                implicitWidth: 16
                implicitHeight: 16
                activeFocusOnTab: true
                Accessible.name: qsTr("Open LinkedIn profile")
                onClicked: ConnectionLinks.openProfile(card.linkedinUrl)
                background: null
                contentItem: SymbolImage { name: "link"; size: 12; color: Theme.accent }
            }
        }
    }
}

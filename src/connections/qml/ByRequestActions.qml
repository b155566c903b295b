import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The outreach actions under an opened person: brief, e-mail lookup, alumni check and a
// message, their progress and messages, their results, and the readiness and limit sheets.
ColumnLayout {
    id: area

    property ConnectionActionViewModel model
    property string companyName
    property string jobUrl
    signal openResume()

    spacing: 8

    Flow {
        Layout.fillWidth: true
        spacing: 7
        OutreachButton {
            objectName: "connections.get-info"
            symbol: "doc.text.magnifyingglass"
            label: qsTr("Get info")
            toolTip: label
            enabled: area.model !== null && !area.model.busy
            onClicked: area.model.runInfo()
        }
        OutreachButton {
            objectName: "connections.find-email"
            symbol: "envelope"
            label: qsTr("Find email")
            toolTip: label
            enabled: area.model !== null && !area.model.busy
            onClicked: area.model.runFindEmail()
        }
        OutreachButton {
            objectName: "connections.alumni"
            symbol: "graduationcap.fill"
            label: qsTr("Berkeley Haas Alumni?")
            look: area.model !== null && area.model.hasLinkedInUrl ? "plain" : "muted"
            toolTip: area.model !== null && area.model.hasLinkedInUrl ? label : qsTr("LinkedIn URL required")
            enabled: area.model !== null && !area.model.busy && area.model.hasLinkedInUrl
            onClicked: area.model.runAlumni()
        }
        OutreachButton {
            objectName: "connections.write"
            symbol: "bubble.left.and.bubble.right"
            label: qsTr("Write to ") + (area.model ? area.model.firstName : "")
            maximumWidth: parent.width
            look: "primary"
            toolTip: label
            enabled: area.model !== null && !area.model.busy
            onClicked: area.model.openOutreachSheet()
        }
    }

    InlineActionStatus {
        visible: area.model !== null && area.model.isEnsuring
        Layout.fillWidth: true
        icon: "arrow.triangle.2.circlepath"
        text: qsTr("Preparing contact...")
    }
    InlineActionStatus {
        visible: area.model !== null && area.model.loading.length > 0
        Layout.fillWidth: true
        icon: "hourglass"
        text: area.model ? area.model.progressText : ""
    }
    // The messages are made again with each change of the person's actions, which an answer
    // may bring while job detail is hidden: a positioner holds them, since a hidden layout
    // keeps removed items and reads them on its next resize. A draft's message is the
    // readiness sheet's, but for a refusal held while its sheet was gone with the job.
    Column {
        id: messages
        readonly property var texts: area.model ? [area.model.generalErrorMessage, area.model.infoErrorMessage,
                                                   area.model.emailErrorMessage, area.model.alumniErrorMessage,
                                                   area.model.draftRefusedOutOfSight ? area.model.draftErrorMessage : ""]
                                                : []
        visible: texts.some(text => text.length > 0)
        Layout.fillWidth: true
        spacing: area.spacing
        Repeater {
            model: messages.texts
            InlineActionStatus {
                required property string modelData
                required property int index
                objectName: "connections.action-error." + index
                visible: modelData.length > 0
                width: messages.width
                icon: "exclamationmark.triangle"
                text: modelData
                tint: Theme.warning
            }
        }
    }

    ActionResultPanel {
        objectName: "connections.info-panel"
        visible: area.model !== null && area.model.infoSummary.length > 0
        Layout.fillWidth: true
        icon: "doc.text.magnifyingglass"
        title: qsTr("Info")
        ConnectionInfoSummaryView {
            Layout.fillWidth: true
            items: area.model ? area.model.infoItems : []
        }
        Flow {
            visible: area.model !== null && area.model.infoLinks.length > 0
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: area.model ? area.model.infoLinks : []
                AbstractButton {
                    required property var modelData
                    objectName: "connections.source-link"
                    readonly property url address: modelData.url
                    activeFocusOnTab: true
                    // A label as long as the server likes is cut short inside the panel.
                    implicitWidth: Math.min(linkRow.implicitWidth + 16, parent ? parent.width : linkRow.implicitWidth + 16)
                    implicitHeight: linkRow.implicitHeight + 8
                    Accessible.name: modelData.label
                    onClicked: ConnectionLinks.openReference(modelData.url)
                    background: Rectangle {
                        radius: 6
                        color: Theme.withOpacity(Theme.accent, 0.09)
                        border.width: parent.visualFocus ? 1 : 0
                        border.color: Theme.accentHover
                    }
                    contentItem: Item {
                        RowLayout {
                            id: linkRow
                            anchors.centerIn: parent
                            width: Math.min(implicitWidth, parent.width - 16)
                            spacing: 4
                            SymbolImage { name: "link"; size: 11; color: Theme.accent }
                            Text {
                                Layout.fillWidth: true
                                text: modelData.label
                                textFormat: Text.PlainText
                                elide: Text.ElideMiddle
                                font: Theme.font(11, Font.Medium)
                                color: Theme.accent
                            }
                        }
                    }
                }
            }
        }
        CopyMiniButton { value: area.model ? area.model.infoCopyText : "" }
    }

    ActionResultPanel {
        objectName: "connections.email-panel"
        visible: area.model !== null && area.model.foundEmail.length > 0
        Layout.fillWidth: true
        icon: "envelope"
        title: qsTr("Email")
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            // The address found is the server's: a long one wraps within the panel, anywhere,
            // so the copy button stays beside it.
            TextEdit {
                objectName: "connections.email"
                Layout.fillWidth: true
                Layout.maximumWidth: Math.ceil(implicitWidth)
                wrapMode: TextEdit.WrapAnywhere
                text: area.model ? area.model.foundEmail : ""
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                font: Theme.font(12, Font.DemiBold)
                color: Theme.textPrimary
            }
            CopyMiniButton { value: area.model ? area.model.foundEmail : "" }
            Item { Layout.fillWidth: true }
        }
        Text {
            objectName: "connections.email-metadata"
            visible: text.length > 0
            Layout.fillWidth: true
            wrapMode: Text.WrapAnywhere
            text: area.model ? area.model.emailMetadata : ""
            textFormat: Text.PlainText
            font: Theme.font(11)
            color: Theme.textMuted
        }
        InlineActionStatus {
            visible: area.model !== null && area.model.emailIsRisky
            Layout.fillWidth: true
            icon: "exclamationmark.triangle"
            text: qsTr("Risky result. Review before using.")
            tint: Theme.warning
        }
    }

    ActionResultPanel {
        objectName: "connections.alumni-panel"
        visible: area.model !== null && area.model.alumniAnswer.length > 0
        Layout.fillWidth: true
        icon: "graduationcap.fill"
        title: qsTr("Berkeley Haas Alumni?")
        Text {
            text: area.model ? area.model.alumniAnswer : ""
            textFormat: Text.PlainText
            font: Theme.font(18, Font.Bold)
            color: text === "Yes!" ? Theme.success : Theme.textPrimary
        }
        Text {
            visible: text.length > 0
            Layout.fillWidth: true
            text: area.model ? area.model.alumniEvidence : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.font(12)
            color: Theme.textSecondary
        }
    }
    InlineActionStatus {
        visible: area.model !== null && area.model.alumniAnswer.length === 0 && area.model.alumniUnknown
        Layout.fillWidth: true
        icon: "questionmark.circle"
        text: qsTr("Unable to verify Berkeley education.")
    }

    // Popups are no items: each sheet stands in a holder the loader makes. The holders are
    // loaded by address when first wanted, so a person's actions do not read the sheets'
    // code before a sheet is needed.
    WantedLoader {
        wanted: area.model !== null && area.model.showOutreachSheet
        address: Qt.resolvedUrl("OutreachReadinessHost.qml")
        initialProperties: ({ area: area })
    }

    // A new sheet for every refusal, over the readiness sheet when that is up. One still up
    // is closed before it goes, so that it gives the keys back.
    Loader {
        id: survey
        readonly property string key: area.model ? area.model.limitSurveyId : ""
        function follow() {
            if (item && item.sheet.visible)
                item.sheet.close()
            source = ""
            if (key.length > 0)
                setSource(Qt.resolvedUrl("ConnectionActionLimitSurveyHost.qml"), { area: area })
        }
        onKeyChanged: follow()
        Component.onCompleted: if (key.length > 0) follow()
    }
}

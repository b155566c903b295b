import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// Before a message to a person is drafted: what the draft can draw on (the job, the user's
// resume or profile, the research on the person), the controls that fix each, and the
// draft itself with its copy. All state is the person's action model; Escape closes it.
SheetDialog {
    id: sheet

    property ConnectionActionViewModel model
    property string companyName
    property string jobUrl
    signal openResume()

    readonly property bool drafting: model !== null && model.loading === "draft"
    readonly property bool hasBrief: model !== null && model.hasBrief

    title: qsTr("Write to %1").arg(model ? model.firstName : "")
    objectName: "connections.readiness-sheet"
    width: Math.min(540, parent ? parent.width - 32 : 540)
    height: Math.min(implicitHeight, parent ? parent.height - 32 : implicitHeight)
    padding: 0
    closePolicy: Popup.CloseOnEscape
    Component.onCompleted: open()
    onClosed: if (model) model.showOutreachSheet = false

    background: Rectangle { color: Theme.bgContent; radius: 12; border.width: 1; border.color: Theme.borderDefault }

    contentItem: Flickable {
        implicitHeight: body.implicitHeight
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ColumnLayout {
            id: body
            width: sheet.availableWidth
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 18
                spacing: 10
                ContactAvatar {
                    Layout.alignment: Qt.AlignTop
                    name: sheet.model ? sheet.model.personName : ""
                    status: sheet.model ? sheet.model.engagementStatus : ""
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Write to ") + (sheet.model ? sheet.model.firstName : "")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.font(18, Font.DemiBold)
                        color: Theme.textPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: sheet.model ? sheet.model.readinessSubtitle(sheet.companyName) : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.captionFont
                        color: Theme.textSecondary
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.margins: 18
                spacing: 10

                ReadinessRow {
                    icon: "briefcase"
                    title: qsTr("Job")
                    detail: sheet.model && sheet.model.hasJobDescription ? sheet.companyName + qsTr(" role description ready")
                                                                         : qsTr("Job description missing")
                    isReady: sheet.model !== null && sheet.model.hasJobDescription
                    OutreachButton {
                        objectName: "connections.open-job"
                        visible: ConnectionLinks.canOpenJob(sheet.jobUrl)
                        symbol: "arrow.up.right.square"
                        label: qsTr("Open job")
                        look: "bordered"
                        onClicked: ConnectionLinks.openJob(sheet.jobUrl)
                    }
                }
                ReadinessRow {
                    icon: "person.crop.circle"
                    title: qsTr("Profile")
                    detail: sheet.model && sheet.model.hasResumeOrProfile ? qsTr("Resume/profile insights ready")
                                                                          : qsTr("Resume/profile missing")
                    isReady: sheet.model !== null && sheet.model.hasResumeOrProfile
                    RowLayout {
                        spacing: 8
                        OutreachButton {
                            objectName: "connections.open-profile"
                            symbol: "person.crop.circle"
                            label: sheet.model && sheet.model.hasResumeOrProfile ? qsTr("Open profile") : qsTr("Add profile")
                            look: "bordered"
                            onClicked: { sheet.openResume(); sheet.close() }
                        }
                        OutreachButton {
                            objectName: "connections.continue-limited"
                            visible: sheet.model !== null && !sheet.model.hasResumeOrProfile
                            symbol: "exclamationmark.triangle"
                            label: sheet.model && sheet.model.allowLimitedDraft ? qsTr("Limited draft enabled") : qsTr("Continue limited")
                            look: "bordered"
                            onClicked: sheet.model.allowLimitedDraft = true
                        }
                    }
                }
                ReadinessRow {
                    icon: "person.text.rectangle.fill"
                    title: qsTr("Contact")
                    detail: sheet.hasBrief ? qsTr("Using Get info research and sources") : qsTr("Run Get info for sourced context")
                    isReady: sheet.hasBrief
                    OutreachButton {
                        symbol: sheet.hasBrief ? "doc.on.doc" : "person.text.rectangle.fill"
                        label: sheet.hasBrief ? qsTr("Copy info") : qsTr("Get info")
                        look: "bordered"
                        enabled: sheet.hasBrief || (sheet.model !== null && !sheet.model.busy)
                        onClicked: sheet.hasBrief ? Clipboard.copyText(sheet.model.infoCopyText) : sheet.model.runInfo()
                    }
                }
                ReadinessRow {
                    icon: sheet.drafting ? "hourglass" : "square.and.pencil"
                    title: qsTr("Draft")
                    detail: sheet.model ? sheet.model.draftDetail : ""
                    isReady: sheet.model !== null && (sheet.model.draftBody.length > 0 || sheet.drafting)
                    RowLayout {
                        visible: sheet.drafting
                        spacing: 8
                        BusyIndicator { implicitWidth: 16; implicitHeight: 16; running: sheet.drafting && sheet.visible }
                        Text { text: qsTr("Drafting"); textFormat: Text.PlainText; font: Theme.font(11, Font.Medium); color: Theme.textSecondary }
                    }
                    OutreachButton {
                        objectName: "connections.draft"
                        visible: !sheet.drafting
                        symbol: "paperplane.fill"
                        label: sheet.model && sheet.model.draftBody.length > 0 ? qsTr("Regenerate") : qsTr("Draft message")
                        look: "primary"
                        enabled: sheet.model !== null && !sheet.model.busy && sheet.model.canDraft
                        onClicked: sheet.model.runDraft()
                    }
                }

                InlineActionStatus {
                    visible: sheet.model !== null && sheet.model.isEnsuring
                    Layout.fillWidth: true
                    icon: "arrow.triangle.2.circlepath"
                    text: qsTr("Preparing contact...")
                }
                InlineActionStatus {
                    visible: sheet.model !== null && sheet.model.loading.length > 0 && !sheet.drafting
                    Layout.fillWidth: true
                    icon: "hourglass"
                    text: sheet.model ? sheet.model.progressText : ""
                }
                InlineActionStatus {
                    visible: text.length > 0
                    Layout.fillWidth: true
                    icon: "exclamationmark.triangle"
                    text: sheet.model ? sheet.model.generalErrorMessage : ""
                    tint: Theme.warning
                }
                InlineActionStatus {
                    objectName: "connections.draft-error"
                    visible: text.length > 0
                    Layout.fillWidth: true
                    icon: "exclamationmark.triangle"
                    text: sheet.model ? sheet.model.draftErrorMessage : ""
                    tint: Theme.warning
                }

                Rectangle {
                    visible: sheet.model !== null && sheet.model.draftBody.length > 0
                    Layout.fillWidth: true
                    implicitHeight: draftColumn.implicitHeight + 24
                    radius: 8
                    color: Theme.bgElevated
                    border.width: 1
                    border.color: Theme.borderDefault
                    ColumnLayout {
                        id: draftColumn
                        x: 12
                        y: 12
                        width: parent.width - 24
                        spacing: 8
                        TextEdit {
                            objectName: "connections.draft-body"
                            Layout.fillWidth: true
                            text: sheet.model ? sheet.model.draftBody : ""
                            textFormat: TextEdit.PlainText
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.Wrap
                            font: Theme.font(13)
                            color: Theme.textPrimary
                        }
                        InlineActionStatus {
                            visible: sheet.model !== null && sheet.model.draftLimitedProfile
                            Layout.fillWidth: true
                            icon: "exclamationmark.triangle"
                            text: qsTr("Limited draft: profile/resume missing.")
                            tint: Theme.warning
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            Item { Layout.fillWidth: true }
                            OutreachButton {
                                symbol: "doc.on.doc"
                                label: qsTr("Copy")
                                look: "primary"
                                onClicked: Clipboard.copyText(sheet.model.draftBody)
                            }
                        }
                    }
                }
            }
        }
    }

    component ReadinessRow: Rectangle {
        id: readiness
        property string icon
        property string title
        property string detail
        property bool isReady
        default property alias accessory: accessorySlot.data
        Layout.fillWidth: true
        implicitHeight: Math.max(rowLayout.implicitHeight, 0) + 20
        radius: 8
        color: Theme.bgElevated
        RowLayout {
            id: rowLayout
            x: 10
            y: 10
            width: parent.width - 20
            spacing: 10
            SymbolImage {
                Layout.preferredWidth: 18
                name: readiness.icon
                size: 13
                color: readiness.isReady ? Theme.success : Theme.textMuted
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text { Layout.fillWidth: true; text: readiness.title; textFormat: Text.PlainText; font: Theme.font(13, Font.DemiBold); color: Theme.textPrimary }
                Text { Layout.fillWidth: true; text: readiness.detail; textFormat: Text.PlainText; wrapMode: Text.Wrap; font: Theme.font(11); color: Theme.textSecondary }
            }
            RowLayout { id: accessorySlot; Layout.leftMargin: 8; spacing: 8 }
        }
    }
}

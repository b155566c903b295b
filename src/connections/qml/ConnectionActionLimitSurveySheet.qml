import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The month's beta allowance is used up: how much was used, a 1-10 rating and a comment,
// and then what the answer unlocked. Made anew for each refusal; "Not now" records the
// declined survey, Escape only closes it.
SheetDialog {
    id: sheet

    property alias actions: session.actions

    ConnectionLimitSurveySession { id: session }

    title: session.title
    objectName: "connections.limit-sheet"
    width: Math.min(480, parent ? parent.width - 32 : 480)
    padding: 0
    z: 2
    closePolicy: session.isSubmitting ? Popup.NoAutoClose : Popup.CloseOnEscape
    Component.onCompleted: open()
    onClosed: session.closed()
    Component.onDestruction: if (session) session.closed()

    background: Rectangle { color: Theme.bgContent; radius: 12; border.width: 1; border.color: Theme.borderDefault }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 18
            spacing: 12
            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 40
                implicitHeight: 40
                radius: 8
                color: Theme.withOpacity(Theme.accent, 0.12)
                SymbolImage { anchors.centerIn: parent; name: "gauge.with.needle"; size: 19; color: Theme.accent }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 5
                Text {
                    objectName: "connections.limit-title"
                    Layout.fillWidth: true
                    text: session.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.font(18, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Text {
                    objectName: "connections.limit-usage"
                    Layout.fillWidth: true
                    text: session.usageText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.font(12, Font.Medium)
                    color: Theme.textSecondary
                }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }

        ColumnLayout {
            visible: !session.hasReward
            Layout.fillWidth: true
            Layout.margins: 18
            spacing: 14
            Text {
                Layout.fillWidth: true
                text: session.prompt
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.font(13)
                color: Theme.textSecondary
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    Text { text: qsTr("Not useful"); textFormat: Text.PlainText; font: Theme.font(11, Font.Medium); color: Theme.textMuted }
                    Item { Layout.fillWidth: true }
                    Text { text: qsTr("Very useful"); textFormat: Text.PlainText; font: Theme.font(11, Font.Medium); color: Theme.textMuted }
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 6
                    Repeater {
                        model: session.scale
                        AbstractButton {
                            id: scaleButton
                            required property int modelData
                            readonly property bool chosen: session.rating === modelData
                            objectName: "connections.rate-" + modelData
                            implicitWidth: 30
                            implicitHeight: 30
                            activeFocusOnTab: true
                            hoverEnabled: true
                            enabled: !session.isSubmitting
                            Accessible.name: qsTr("Rate ") + modelData
                            onClicked: session.choose(modelData)
                            PlainToolTip { visible: scaleButton.hovered; text: qsTr("Rate ") + scaleButton.modelData }
                            background: Rectangle {
                                radius: 7
                                color: scaleButton.chosen ? Theme.accent : Theme.bgElevated
                                border.width: scaleButton.visualFocus ? 2 : (scaleButton.chosen ? 0 : 1)
                                border.color: scaleButton.visualFocus ? Theme.accentHover : Theme.borderDefault
                            }
                            contentItem: Text {
                                text: scaleButton.modelData
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                font: Theme.font(12, Font.DemiBold)
                                color: scaleButton.chosen ? "white" : Theme.textSecondary
                            }
                        }
                    }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    text: qsTr("What would make this worth keeping?")
                    textFormat: Text.PlainText
                    font: Theme.font(12, Font.DemiBold)
                    color: Theme.textPrimary
                }
                ScrollView {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 78
                    background: Rectangle { radius: 7; color: Theme.bgElevated; border.width: 1; border.color: feedback.activeFocus ? Theme.borderFocus : Theme.borderDefault }
                    TextArea {
                        id: feedback
                        objectName: "connections.limit-feedback"
                        text: session.feedback
                        onTextChanged: session.feedback = text
                        enabled: !session.isSubmitting
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        padding: 7
                        font: Theme.font(12)
                        color: Theme.textPrimary
                        background: null
                        Accessible.name: qsTr("What would make this worth keeping?")
                        KeyNavigation.priority: KeyNavigation.BeforeItem
                        KeyNavigation.tab: notNow
                    }
                }
            }
            InlineActionStatus {
                objectName: "connections.limit-error"
                visible: session.submitError.length > 0
                Layout.fillWidth: true
                icon: "exclamationmark.triangle"
                text: session.submitError
                tint: Theme.warning
            }
        }

        ColumnLayout {
            visible: session.hasReward
            Layout.fillWidth: true
            Layout.margins: 18
            spacing: 12
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: rewardRow.implicitHeight + 28
                radius: 8
                color: Theme.withOpacity(Theme.success, 0.1)
                border.width: 1
                border.color: Theme.withOpacity(Theme.success, 0.22)
                RowLayout {
                    id: rewardRow
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 10
                    SymbolImage { name: "checkmark.circle.fill"; size: 22; color: Theme.success }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3
                        Text {
                            objectName: "connections.reward-title"
                            Layout.fillWidth: true
                            text: session.rewardTitle
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.font(15, Font.DemiBold)
                            color: Theme.textPrimary
                        }
                        Text {
                            Layout.fillWidth: true
                            text: session.rewardMessage
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.font(12)
                            color: Theme.textSecondary
                        }
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 18
            spacing: 8
            Item { Layout.fillWidth: true }
            OutreachButton {
                id: notNow
                objectName: "connections.limit-not-now"
                visible: !session.hasReward
                label: qsTr("Not now")
                look: "bordered"
                enabled: !session.isSubmitting
                onClicked: { session.notNow(); sheet.close() }
            }
            OutreachButton {
                objectName: "connections.limit-send"
                visible: !session.hasReward
                label: session.isSubmitting ? qsTr("Sending") : qsTr("Send feedback")
                look: "primary"
                enabled: session.rating > 0 && !session.isSubmitting
                onClicked: session.send()
            }
            OutreachButton {
                objectName: "connections.limit-continue"
                visible: session.hasReward
                label: session.rewardButtonTitle
                look: "primary"
                onClicked: { session.useReward(); sheet.close() }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Pellora

// The plan the assistant announced for this turn: a "Plan" header with resolved/total and
// one row per step with its status. An empty plan draws nothing. A started step spins only
// while its reply streams: a turn the user stopped leaves its step started, and a spinner
// that turns for nothing keeps the window drawing.
Rectangle {
    id: card

    // [{text, status}], status "pending", "started", "completed" or "skipped".
    property var planSteps: []
    // Whether the reply this plan belongs to is still streaming.
    property bool live: true
    readonly property int resolvedCount: planSteps.filter(s => s.status === "completed" || s.status === "skipped").length

    objectName: "chat-plan-checklist"
    visible: planSteps.length > 0
    height: visible ? column.implicitHeight + 20 : 0
    radius: 8
    color: Theme.bgElevated
    border.color: Theme.borderDefault

    Column {
        id: column
        x: 12
        y: 10
        width: parent.width - 24
        spacing: 8

        Item {
            width: parent.width
            height: planTitle.implicitHeight
            Text {
                id: planTitle
                text: qsTr("Plan")
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
                font: Theme.font(12, Font.DemiBold)
                color: Theme.textPrimary
            }
            Text {
                objectName: "chat.plan-counter"
                anchors.right: parent.right
                text: qsTr("%1/%2").arg(card.resolvedCount).arg(card.planSteps.length)
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.captionFont
                color: Theme.textSecondary
            }
        }
        Repeater {
            model: card.planSteps
            delegate: Row {
                id: step
                required property var modelData
                readonly property string status: modelData.status
                width: column.width
                spacing: 8

                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    Accessible.name: step.status === "started" ? qsTr("in progress") : qsTr(step.status)
                    SymbolImage {
                        objectName: "chat.plan-step-icon"
                        anchors.centerIn: parent
                        visible: !spinner.visible
                        name: step.status === "completed" ? "checkmark" : step.status === "skipped" ? "minus" : "circle"
                        size: 11
                        color: step.status === "completed" ? Theme.agentAccent
                             : step.status === "skipped" ? Theme.textMuted
                             : step.status === "started" ? Theme.textPrimary
                             : Qt.rgba(1, 1, 1, 0.26)
                    }
                    BusyIndicator {
                        id: spinner
                        objectName: "chat.plan-step-spinner"
                        anchors.centerIn: parent
                        visible: step.status === "started" && card.live
                        running: visible
                        width: 14
                        height: 14
                    }
                }
                Text {
                    objectName: "chat.plan-step"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 22
                    text: step.modelData.text
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    wrapMode: Text.Wrap
                    font.family: Theme.captionFont.family
                    font.pixelSize: Theme.captionFont.pixelSize
                    font.strikeout: step.status === "completed"
                    color: step.status === "started" ? Theme.textPrimary
                         : step.status === "skipped" ? Theme.textMuted : Theme.textSecondary
                }
            }
        }
    }
}

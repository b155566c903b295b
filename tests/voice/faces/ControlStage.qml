import QtQuick
import Pellora
import Pellora.Core

// A header strip holding the talk/end control, as the chat headers embed it.
Rectangle {
    id: stage
    property JobVoiceAssistantController controller
    property double jobId: 4242
    // The room a header leaves the control; none: its own width, up to the strip's.
    property real controlWidth: -1
    width: 420
    height: Math.max(44, control.height + 12)
    color: Theme.bgContent

    JobVoiceAssistantControl {
        id: control
        objectName: "stage.control"
        width: stage.controlWidth >= 0 ? stage.controlWidth : Math.min(implicitWidth, stage.width - 24)
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        controller: stage.controller
        jobId: stage.jobId
    }
}

import QtQuick
import Pellora
import Pellora.Core

// A header strip holding the talk/end control, as the chat headers embed it.
Rectangle {
    id: stage
    property JobVoiceAssistantController controller
    property double jobId: 4242
    // The room a header leaves the control; none: its own width.
    property real controlWidth: -1
    width: 420
    height: 44
    color: Theme.bgContent

    JobVoiceAssistantControl {
        objectName: "stage.control"
        width: stage.controlWidth >= 0 ? stage.controlWidth : implicitWidth
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        controller: stage.controller
        jobId: stage.jobId
    }
}

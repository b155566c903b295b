import QtQuick
import Pellora
import Pellora.Core

// The app-wide information toast (AppEvents.pelloraInfoToast: a link that was refused or did
// not open, for one) where no main shell shows it: on the sign-in, onboarding and other
// screens of the main window, and in the single windows. It hears the event only while
// `enabled`, shows the message for five seconds, and goes with its close button.
Item {
    id: host

    property string message
    property int serial: 0
    property bool shown: false

    anchors.fill: parent
    z: 60

    Connections {
        target: AppEvents
        enabled: host.enabled
        function onPelloraInfoToast(info) {
            const text = info && info.message ? String(info.message).trim() : ""
            if (text.length === 0)
                return
            host.message = text
            host.serial += 1
            host.shown = true
            hide.restart()
        }
    }
    onEnabledChanged: if (!enabled) shown = false

    Timer {
        id: hide
        interval: 5000
        onTriggered: host.shown = false
    }

    InfoToast {
        objectName: "shell.info-toast"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 16
        anchors.rightMargin: 16
        visible: host.shown
        message: host.message
        serial: host.serial
        onClose: {
            hide.stop()
            host.shown = false
        }
    }
}

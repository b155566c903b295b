import QtQuick
import Pellora

// The maintenance screen with the server's defaults and a half-hour estimate.
Item {
    width: 1200
    height: 800

    MaintenanceModeView {
        anchors.fill: parent
        notice: ({ code: "maintenance_mode", title: "", message: "", retryAfterSeconds: 1800 })
        autoRetryEnabled: false
    }
}

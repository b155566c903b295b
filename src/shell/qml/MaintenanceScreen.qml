import QtQuick
import Pellora

// The maintenance screen of the root view, loaded by address when first shown (see
// SignInScreen).
MaintenanceModeView {
    // The root view that shows this screen.
    required property ContentView content

    notice: content.maintenanceNotice || ({ code: "", title: "", message: "", retryAfterSeconds: null })
    autoRetryEnabled: true
    retry: content.retryMaintenance
    checkRunning: content.catchUpRunning
}

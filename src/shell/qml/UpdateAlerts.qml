import QtQuick
import Pellora

// The update service's alerts over the main window, in a file of its own: the main window
// reads and makes it the first time there is an alert, which most sessions never have.
UpdateAlertDialog {
    // The main window whose update service this follows.
    required property QtObject host

    // None while the settings window shows the alert instead.
    service: host.settingsHostsUpdateAlert ? null : host.updateService
}

import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// The main window's menus. The keys are the Linux ones (Ctrl where the Mac says Command);
// the shortcuts themselves live on the main window so that they work from every window.
// Each menu makes its items when it first opens.
MenuBar {
    id: bar

    // Null until an update service exists; then its canCheckForUpdates decides.
    property QtObject updateService: null

    signal showPelloraRequested()
    signal settingsRequested()
    signal quitRequested()
    signal keyboardShortcutsRequested()
    signal tourRequested()

    // The menus' own items, read without their mnemonic marks ("&File" is "File").
    delegate: MenuBarItem {
        Accessible.name: text.replace(/&(.)/g, "$1")
    }

    DeferredMenu {
        objectName: "fileMenu"
        title: qsTr("&File")
        itemComponents: [
            Component {
                PelloraMenuItem {
                    objectName: "showPellora"
                    text: qsTr("Show Pellora")
                    shortcutText: ShortcutCatalog.keysText("show-pellora")
                    onTriggered: bar.showPelloraRequested()
                }
            },
            Component {
                PelloraMenuItem {
                    objectName: "settings"
                    text: qsTr("Settings…")
                    shortcutText: "Ctrl+,"
                    onTriggered: bar.settingsRequested()
                }
            },
            Component { MenuSeparator {} },
            Component {
                PelloraMenuItem {
                    objectName: "quit"
                    text: qsTr("Quit Pellora")
                    shortcutText: "Ctrl+Q"
                    onTriggered: bar.quitRequested()
                }
            }
        ]
    }

    DeferredMenu {
        objectName: "helpMenu"
        title: qsTr("&Help")
        itemComponents: [
            Component {
                PelloraMenuItem {
                    objectName: "keyboardShortcuts"
                    text: qsTr("Keyboard Shortcuts")
                    onTriggered: bar.keyboardShortcutsRequested()
                }
            },
            Component {
                PelloraMenuItem {
                    objectName: "replayTour"
                    text: qsTr("Replay Pellora Tour")
                    onTriggered: bar.tourRequested()
                }
            },
            Component { MenuSeparator {} },
            Component {
                PelloraMenuItem {
                    objectName: "checkForUpdates"
                    text: qsTr("Check for Updates...")
                    enabled: !!bar.updateService && !!bar.updateService.canCheckForUpdates
                    onTriggered: bar.updateService.checkForUpdates()
                }
            }
        ]
    }
}

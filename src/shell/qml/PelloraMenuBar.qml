import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// The main window's menus. The keys are the Linux ones (Ctrl where the Mac says Command);
// the shortcuts themselves live on the main window so that they work from every window.
// Each menu makes its items when it first opens.
//
// The menus stand outside the window's content, so they keep out of a reader's tree on
// their own while a sheet or dialog holds the window, as the content does: a mouse cannot
// reach them then, nor can their mnemonics. `hidden` says when.
AccessibleScope {
    id: scope

    // Null until an update service exists; then its canCheckForUpdates decides.
    property QtObject updateService: null

    signal showPelloraRequested()
    signal settingsRequested()
    signal quitRequested()
    signal keyboardShortcutsRequested()
    signal tourRequested()

    implicitWidth: bar.implicitWidth
    implicitHeight: bar.implicitHeight

    MenuBar {
        id: bar
        anchors.fill: parent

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
                        onTriggered: scope.showPelloraRequested()
                    }
                },
                Component {
                    PelloraMenuItem {
                        objectName: "settings"
                        text: qsTr("Settings…")
                        shortcutText: "Ctrl+,"
                        onTriggered: scope.settingsRequested()
                    }
                },
                Component { MenuSeparator {} },
                Component {
                    PelloraMenuItem {
                        objectName: "quit"
                        text: qsTr("Quit Pellora")
                        shortcutText: "Ctrl+Q"
                        onTriggered: scope.quitRequested()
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
                        onTriggered: scope.keyboardShortcutsRequested()
                    }
                },
                Component {
                    PelloraMenuItem {
                        objectName: "replayTour"
                        text: qsTr("Replay Pellora Tour")
                        onTriggered: scope.tourRequested()
                    }
                },
                Component { MenuSeparator {} },
                Component {
                    PelloraMenuItem {
                        objectName: "checkForUpdates"
                        text: qsTr("Check for Updates...")
                        enabled: !!scope.updateService && !!scope.updateService.canCheckForUpdates
                        onTriggered: scope.updateService.checkForUpdates()
                    }
                }
            ]
        }
    }
}

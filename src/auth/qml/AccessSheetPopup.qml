import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Pellora

// Presents the access sheet over the window, a dialog named by the sheet's title, while the
// authentication service asks for it. Any way of closing it (its close button, Escape, a
// click outside) clears the service's flag; each presentation builds a fresh sheet with
// empty fields.
SheetDialog {
    id: popup

    property QtObject auth: null  // an AuthServiceBridge
    property string mode: "invite"

    signal modeChosen(string mode)

    readonly property Item sheet: loader.item

    title: sheet ? sheet.title : ""
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    visible: !!auth && auth.presentsInvite
    onClosed: if (auth && auth.presentsInvite) auth.setPresentsInvite(false)

    background: Item {}
    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }

    // The sheet is loaded by address when first presented: most sign-ins never show it, and
    // naming it here would have every start read its code and its fields'.
    contentItem: Loader {
        id: loader
        active: popup.visible
        Component.onCompleted: setSource(Qt.resolvedUrl("PelloraAccessSheet.qml"), { width: 460 })
    }
    Binding {
        target: loader.item
        property: "auth"
        value: popup.auth
        when: loader.item !== null
    }
    Binding {
        target: loader.item
        property: "mode"
        value: popup.mode
        when: loader.item !== null
    }
    Connections {
        target: loader.item
        ignoreUnknownSignals: true
        function onModeChosen(mode) { popup.modeChosen(mode) }
        function onDismissRequested() { popup.close() }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// A window of the application: always dark, whatever the desktop's colour scheme, with
// controls, menus and popups taking the dark palette from it. Its minimum and its opening
// size fit the screen it is on (WindowSizeRule).
ApplicationWindow {
    id: window

    // The smallest size the window's content is laid out for. The window's minimum is this,
    // cut to the screen where the screen shows less; the content then scrolls.
    property size contentMinimumSize: Qt.size(0, 0)

    minimumWidth: sizeRule.minimumSize.width
    minimumHeight: sizeRule.minimumSize.height

    color: Theme.bgBase
    font: Theme.bodyFont

    // Return, Enter and Space press the focused button once per key-down; held or modified
    // keys press nothing and reach no parent.
    PressKeys { window: window }
    // The keys stay on a control the user can see when the one holding them goes.
    KeysKeeper { window: window }

    palette.window: Theme.bgBase
    palette.active.windowText: Theme.textPrimary
    palette.inactive.windowText: Theme.textPrimary
    palette.base: Theme.bgElevated
    palette.alternateBase: Theme.bgContent
    palette.active.text: Theme.textPrimary
    palette.inactive.text: Theme.textPrimary
    palette.button: Theme.bgElevated
    palette.active.buttonText: Theme.textPrimary
    palette.inactive.buttonText: Theme.textPrimary
    palette.brightText: "white"
    palette.highlight: Theme.accent
    palette.highlightedText: "white"
    palette.light: Theme.bgSurface
    palette.midlight: Theme.bgElevated
    palette.mid: Theme.bgContent
    palette.dark: Theme.textSecondary
    palette.shadow: "black"
    palette.toolTipBase: Theme.bgElevated
    palette.toolTipText: Theme.textPrimary
    palette.placeholderText: Theme.textMuted
    palette.link: Theme.accentHover
    // A control that cannot be used draws its text muted, so a greyed menu item reads as one.
    // The text roles are set per group: a role set whole would also set the disabled group,
    // and bindings run in no set order.
    palette.disabled.windowText: Theme.textMuted
    palette.disabled.text: Theme.textMuted
    palette.disabled.buttonText: Theme.textMuted

    WindowSizeRule {
        id: sizeRule
        window: window
        contentMinimumSize: window.contentMinimumSize
    }
}

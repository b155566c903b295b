import QtQuick
import QtQuick.Controls.Basic
import Pellora

// A window of the application: always dark, whatever the desktop's colour scheme, with
// controls, menus and popups taking the dark palette from it.
ApplicationWindow {
    id: window

    color: Theme.bgBase
    font: Theme.bodyFont

    palette.window: Theme.bgBase
    palette.windowText: Theme.textPrimary
    palette.base: Theme.bgElevated
    palette.alternateBase: Theme.bgContent
    palette.text: Theme.textPrimary
    palette.button: Theme.bgElevated
    palette.buttonText: Theme.textPrimary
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
}

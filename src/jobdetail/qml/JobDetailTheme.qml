pragma Singleton
import QtQuick
import Pellora

// The colours the detail pane's presentation names by tone, and its match-score hexes.
QtObject {
    function tone(name) {
        switch (name) {
        case "success": return Theme.success
        case "warning": return Theme.warning
        case "danger": return Theme.danger
        case "accent": return Theme.accent
        case "muted": return Theme.textMuted
        default: return Theme.textSecondary
        }
    }
    function scoreColor(hex) { return Theme.colorFromHex(hex) }
}

import QtQuick
import Pellora

// The kit's on/off row with a focus ring, so a keyboard user sees where Tab has reached.
PremiumToggle {
    id: toggle

    background: Rectangle {
        radius: 10
        color: Theme.bgElevated
        border.width: toggle.visualFocus ? 2 : 1
        border.color: toggle.visualFocus ? Theme.keyboardFocus : Theme.borderSubtle
    }
}

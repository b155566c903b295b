import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// A button of the outreach areas: a symbol (`symbol`) and a one-line label on a rounded face.
// `look`: "plain", "primary" (accent), "muted" (an action that cannot run here),
// "bordered" or "text" (no face at all). Tab reaches it; Return, Enter and Space press it.
AbstractButton {
    id: button

    property string symbol
    property string label
    property string look: "plain"
    property string toolTip
    // The widest it may be; a longer label (a person's name is the server's) is cut short
    // inside it, and the whole label stays the button's name.
    property real maximumWidth: Infinity

    hoverEnabled: true
    activeFocusOnTab: true
    implicitWidth: Math.min(row.implicitWidth + 22, maximumWidth)
    implicitHeight: row.implicitHeight + 14
    opacity: enabled ? 1 : 0.5
    Accessible.name: label
    PlainToolTip { visible: button.hovered && button.toolTip.length > 0; text: button.toolTip }

    readonly property color ink: look === "primary" ? "white" : look === "muted" ? Theme.textMuted : Theme.textSecondary

    background: Rectangle {
        radius: 7
        color: button.look === "text" ? "transparent"
             : button.look === "primary" ? Theme.accent
             : button.look === "muted" ? Theme.withOpacity(Theme.bgSurface, 0.55)
             : Theme.bgSurface
        border.width: button.visualFocus ? 2 : 1
        border.color: button.visualFocus ? Theme.accentHover
                    : button.look === "primary" || button.look === "text" ? "transparent" : Theme.borderDefault
    }
    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 22)
            spacing: 5
            SymbolImage { name: button.symbol; size: 11; color: button.ink; visible: button.symbol.length > 0 }
            Text {
                Layout.fillWidth: true
                text: button.label
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: Theme.font(12, Font.DemiBold)
                color: button.ink
            }
        }
    }
}

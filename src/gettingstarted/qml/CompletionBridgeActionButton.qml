import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Pellora

// One of the bridge's two ways on: a plain button (no platform chrome) whose label is a
// symbol and a text in one colour, stretched to the button's width. The primary one is an
// accent gradient with a glow; the secondary one a quiet filled, outlined rectangle. Its
// looks follow the pointer over it, faded over 0.12 s, and change at once under reduced
// motion. Tab reaches it; Return, Enter and Space press it.
T.AbstractButton {
    id: button

    property bool primary: false
    property string symbol
    // The symbol stands before the text (secondary) or after it (primary).
    readonly property bool symbolLeads: !primary
    readonly property bool animates: !Theme.prefersReducedMotion
    readonly property color labelColor: primary ? "white" : (hovered ? Theme.textPrimary : Theme.textSecondary)

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    padding: 0
    implicitHeight: label.implicitHeight + 24
    Accessible.role: Accessible.Button
    Accessible.name: text

    background: Item {
        SoftShadow {
            anchors.fill: parent
            visible: button.primary
            cornerRadius: 8
            blur: 10
            offsetY: 3
            color: Theme.withOpacity(Theme.accent, button.hovered ? 0.46 : 0.28)
            Behavior on color { enabled: button.animates; ColorAnimation { duration: Theme.microAnimation.duration } }
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            border.width: button.primary ? 0 : 1
            border.color: Theme.borderSubtle
            color: button.hovered ? Theme.withOpacity(Theme.bgSurface, 0.95) : Theme.bgElevated
            Behavior on color { enabled: button.animates; ColorAnimation { duration: Theme.microAnimation.duration } }
            gradient: button.primary ? accentFill : null
            Gradient {
                id: accentFill
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.accent }
                GradientStop {
                    position: 1
                    color: button.hovered ? Theme.accentHover : Theme.accent
                    Behavior on color { enabled: button.animates; ColorAnimation { duration: Theme.microAnimation.duration } }
                }
            }
        }
        // The keyboard's place, drawn just outside the button.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: 11
            color: "transparent"
            border.width: 2
            border.color: Theme.accentHover
            visible: button.activeFocus
        }
    }

    contentItem: Item {
        implicitHeight: label.implicitHeight
        implicitWidth: label.implicitWidth
        // Symbol first; laid out from the right on the primary button, so that its arrow
        // follows the text.
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 7
            layoutDirection: button.symbolLeads ? Qt.LeftToRight : Qt.RightToLeft
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: button.symbol
                size: 13
                color: button.labelColor
                Behavior on color { enabled: button.animates; ColorAnimation { duration: Theme.microAnimation.duration } }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                font: Theme.font(button.primary ? 14 : 13, Font.DemiBold)
                color: button.labelColor
                Behavior on color { enabled: button.animates; ColorAnimation { duration: Theme.microAnimation.duration } }
            }
        }
    }
}

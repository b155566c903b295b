import QtQuick
import Pellora
import QtQuick.Layouts

// A large card for choosing one of a few options (icon, title, one-line explanation). It
// shows the selection its owner decides and reports every click through `clicked` (its
// action), also a click on the card that is already selected. Hover is its own.
PremiumButtonStyle {
    id: card

    property string title
    property string subtitle
    // The symbol drawn left of the texts is `icon.name` (the button's own icon group).
    property bool isSelected: false

    readonly property bool isHovered: hovered
    readonly property string accessibleValue: isSelected ? qsTr("Selected") : qsTr("Not selected")
    readonly property var micro: Theme.microAnimation
    readonly property var pop: Theme.popSpring

    choice: "radio"
    chosen: isSelected

    Accessible.role: Accessible.RadioButton
    Accessible.name: title
    Accessible.description: subtitle

    contentItem: Item {
        implicitWidth: row.implicitWidth + 32
        implicitHeight: row.implicitHeight + 32

        // Selection glow, then hover lift.
        SoftShadow {
            anchors.fill: parent
            cornerRadius: 12
            color: Theme.withOpacity(Theme.accent, 0.25)
            blur: card.isSelected ? 8 : 0
        }
        SoftShadow {
            anchors.fill: parent
            cornerRadius: 12
            color: Qt.rgba(0, 0, 0, 0.12)
            blur: card.isHovered && !card.isSelected ? 4 : 0
            offsetY: card.isHovered && !card.isSelected ? 2 : 0
        }
        Rectangle {
            objectName: "cardBackground"
            anchors.fill: parent
            radius: 12
            color: card.isSelected ? Theme.withOpacity(Theme.accent, 0.08)
                                   : card.isHovered ? Theme.bgElevated : Theme.bgSurface
            border.color: card.isSelected ? Theme.accent : card.isHovered ? Theme.borderFocus : Theme.borderDefault
            border.width: card.isSelected ? 2 : 1
            Behavior on color {
                ColorAnimation { duration: card.micro.duration; easing.type: card.micro.easingType; easing.bezierCurve: card.micro.bezierCurve }
            }
            Behavior on border.color {
                ColorAnimation { duration: card.micro.duration; easing.type: card.micro.easingType; easing.bezierCurve: card.micro.bezierCurve }
            }
        }

        // The card's border already tells selection and hover, so the keyboard's ring is drawn
        // just outside it, shown only when Tab has reached the card.
        FocusRing {
            shown: card.visualFocus
            radius: 15
        }

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.margins: 16
            spacing: 14

            Item {
                objectName: "selectionIndicator"
                implicitWidth: 22
                implicitHeight: 22
                Rectangle {
                    objectName: "selectionRing"
                    anchors.fill: parent
                    radius: width / 2
                    color: "transparent"
                    border.color: card.isSelected ? Theme.accent : Theme.borderDefault
                    border.width: card.isSelected ? 2 : 1
                }
                SymbolImage {
                    objectName: "selectionMark"
                    anchors.centerIn: parent
                    name: "checkmark.circle.fill"
                    size: 22
                    color: Theme.accent
                    // Grows in from almost nothing while fading in, on the pop spring.
                    scale: card.isSelected ? 1 : 0.00001
                    opacity: card.isSelected ? 1 : 0
                    Behavior on scale {
                        NumberAnimation { duration: card.pop.duration; easing.type: card.pop.easingType; easing.overshoot: card.pop.overshoot }
                    }
                    Behavior on opacity {
                        NumberAnimation { duration: card.pop.duration }
                    }
                }
            }

            SymbolImage {
                name: card.icon.name
                size: 18
                Layout.preferredWidth: 28
                color: card.isSelected ? Theme.accent : Theme.textSecondary
            }

            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Text {
                    text: card.title
                    textFormat: Text.PlainText
                    font: Theme.font(14, Font.DemiBold)
                    color: Theme.textPrimary
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                }
                Text {
                    text: card.subtitle
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textMuted
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Templates as T
import Pellora

// The capsule that opens a filter menu: a symbol, the current summary and a chevron that
// turns while the menu is open. Muted while the filter lets everything through (the all
// state), accent-tinted while it narrows. The capsule sits at the leading edge of at
// least `minimumWidth`.
T.AbstractButton {
    id: trigger

    property string symbol
    property string summary
    property bool narrowing: false
    property bool isOpen: false
    property real minimumWidth: 120
    // Read by assistive technology as the control's value.
    property string accessibilityValue: summary

    readonly property color tint: narrowing ? Theme.accent : Theme.textMuted

    implicitWidth: Math.max(minimumWidth, capsule.width)
    implicitHeight: capsule.height
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.description: accessibilityValue

    Rectangle {
        id: capsule
        width: label.implicitWidth + 20
        height: label.implicitHeight + 14
        radius: height / 2
        color: trigger.narrowing ? Theme.withOpacity(Theme.accent, 0.12) : Theme.bgElevated
        border.width: 1
        border.color: trigger.narrowing ? Theme.withOpacity(Theme.accent, 0.3) : Theme.borderSubtle
        FocusRing { shown: trigger.visualFocus; radius: capsule.radius + 3 }

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 5

            SymbolImage {
                name: trigger.symbol
                size: 11
                font.weight: Font.DemiBold
                color: trigger.tint
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "summary"
                text: trigger.summary
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: Theme.font(11, Font.DemiBold)
                color: trigger.tint
                anchors.verticalCenter: parent.verticalCenter
            }
            SymbolImage {
                objectName: "chevron"
                name: "chevron.down"
                size: 9
                font.weight: Font.Bold
                color: trigger.tint
                rotation: trigger.isOpen ? 180 : 0
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}

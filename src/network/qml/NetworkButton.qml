import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Pellora

// A button of the network screens: a symbol and a 12 pt semibold title, padded 12 by 8 on
// a rounded rectangle. "primary" is white on the accent, "destructive" white on the danger
// colour, "secondary" grey on the elevated background with a hairline, "plain" the grey
// title alone.
T.AbstractButton {
    id: button

    property string symbol
    // "primary", "secondary", "destructive" or "plain".
    property string look: "secondary"
    // A small spinner in place of the symbol.
    property bool busy: false
    readonly property bool filled: look === "primary" || look === "destructive"
    readonly property color titleColor: filled ? "white" : Theme.textSecondary
    readonly property color fill: look === "primary" ? Theme.accent : look === "destructive" ? Theme.danger : Theme.bgElevated

    leftPadding: look === "plain" ? 4 : 12
    rightPadding: leftPadding
    topPadding: 8
    bottomPadding: 8
    implicitWidth: label.implicitWidth + leftPadding + rightPadding
    implicitHeight: label.implicitHeight + topPadding + bottomPadding
    opacity: enabled ? 1.0 : 0.45
    Accessible.name: text
    // Drawn on the button itself, not its background: a plain button has none to show.
    FocusRing { shown: button.visualFocus; radius: button.look === "plain" ? 4 : 11 }

    background: Rectangle {
        visible: button.look !== "plain"
        radius: 8
        color: button.hovered && button.enabled ? Qt.lighter(button.fill, 1.12) : button.fill
        border.width: button.look === "secondary" ? 1 : 0
        border.color: Theme.borderSubtle
    }
    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 5
            BusyIndicator {
                visible: button.busy
                running: button.busy
                width: 16
                height: 16
                anchors.verticalCenter: parent.verticalCenter
            }
            SymbolImage {
                visible: button.symbol.length > 0 && !button.busy
                name: button.symbol
                size: 12
                color: button.titleColor
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                visible: text.length > 0
                text: button.text
                textFormat: Text.PlainText
                font: Theme.font(12, Font.DemiBold)
                color: button.titleColor
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}

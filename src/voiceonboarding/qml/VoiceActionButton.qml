import QtQuick
import Pellora

// A voice screen's button: a symbol and a label on a filled gradient or an outline; the
// whole rectangle takes the click.
PremiumButtonStyle {
    id: button

    property string symbol
    property color textColor: "white"
    property color fillFrom: "transparent"
    property color fillTo: "transparent"
    property color outline: "transparent"

    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    opacity: enabled ? (pressed ? 0.85 : 1) : 0.5

    contentItem: Rectangle {
        implicitWidth: row.implicitWidth + 36
        implicitHeight: row.implicitHeight + 24
        radius: 8
        border.width: button.visualFocus ? 2 : 1
        border.color: button.visualFocus ? Theme.borderFocus : button.outline
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: button.fillFrom }
            GradientStop { position: 1; color: button.fillTo }
        }
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                visible: button.symbol !== ""
                name: button.symbol
                size: 14
                color: button.textColor
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                font: Theme.font(14, Font.DemiBold)
                color: button.textColor
            }
        }
    }
}

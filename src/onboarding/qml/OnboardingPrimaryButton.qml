import QtQuick
import QtQuick.Controls.Basic
import Pellora

// The wizard's forward button: the accent gradient while enabled, faded otherwise; a
// small white spinner instead of the text while `busy`. Enter, Return and Space press it.
PremiumButtonStyle {
    id: button

    property bool busy: false
    property bool showsChevron: false
    property bool fillsWidth: false

    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Rectangle {
        implicitWidth: row.implicitWidth + 48
        implicitHeight: row.implicitHeight + 24
        radius: 8
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.keyboardFocus
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: button.enabled ? Theme.accent : Theme.withOpacity(Theme.accent, 0.4) }
            GradientStop { position: 1; color: button.enabled ? Theme.accentHover : Theme.withOpacity(Theme.accent, 0.4) }
        }
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            BusyIndicator {
                visible: button.busy
                running: visible
                width: 16
                height: 16
            }
            Text {
                visible: !button.busy || button.fillsWidth
                text: button.text
                textFormat: Text.PlainText
                font: Theme.headlineFont
                color: "white"
            }
            Text {
                visible: button.showsChevron && !button.busy
                text: "›"
                textFormat: Text.PlainText
                font: Theme.headlineFont
                color: "white"
            }
        }
    }
}

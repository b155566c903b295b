import QtQuick
import QtQuick.Layouts
import Pellora

// A check card of the role-type step: a check box, a title and a one-line description.
PremiumButtonStyle {
    id: card

    property string title
    property string subtitle
    property bool isSelected: false
    property string extraValue: ""

    Layout.fillWidth: true
    focusPolicy: Qt.StrongFocus
    choice: "check"
    chosen: isSelected
    Accessible.role: Accessible.CheckBox
    Accessible.name: title
    Accessible.description: subtitle

    contentItem: Rectangle {
        implicitHeight: content.implicitHeight + 32
        radius: 12
        color: card.isSelected ? Theme.withOpacity(Theme.accent, 0.08) : Theme.bgSurface
        border.width: card.isSelected ? 2 : 1
        border.color: card.isSelected ? Theme.accent : Theme.borderDefault
        // The border tells the choice; the keyboard's ring goes just outside it.
        FocusRing { shown: card.visualFocus; radius: 15 }
        RowLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 16
            spacing: 14
            Rectangle {
                width: 20
                height: 20
                radius: 4
                color: card.isSelected ? Theme.accent : "transparent"
                border.width: card.isSelected ? 0 : 1.5
                border.color: Theme.borderDefault
                Text {
                    anchors.centerIn: parent
                    visible: card.isSelected
                    text: "✓"
                    textFormat: Text.PlainText
                    color: "white"
                    font: Theme.font(13, Font.Bold)
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    text: card.title
                    textFormat: Text.PlainText
                    font: Theme.font(14, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: card.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Theme.captionFont
                    color: Theme.textMuted
                }
            }
        }
    }
}

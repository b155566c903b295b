import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// "Copy" that puts `value` on the clipboard and reads "Copied" for a moment after.
AbstractButton {
    id: button

    property string value
    // Tests hand in one on their clock.
    property CopyFeedback feedback: CopyFeedback {}

    hoverEnabled: true
    activeFocusOnTab: true
    implicitWidth: face.implicitWidth
    implicitHeight: face.implicitHeight + 4
    Accessible.name: feedback.didCopy ? qsTr("Copied") : qsTr("Copy")
    onClicked: feedback.copy(value)
    PlainToolTip { visible: button.hovered; text: qsTr("Copy") }

    background: null
    contentItem: Item {
        RowLayout {
            id: face
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            SymbolImage { name: button.feedback.didCopy ? "checkmark" : "doc.on.doc"; size: 11; color: Theme.accent }
            Text {
                text: button.feedback.didCopy ? qsTr("Copied") : qsTr("Copy")
                textFormat: Text.PlainText
                font: Theme.font(11, Font.DemiBold)
                color: button.visualFocus ? Theme.accentHover : Theme.accent
            }
        }
    }
}

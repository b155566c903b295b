import QtQuick
import Pellora

// The scope badge of a filter control room section: what its settings affect, in capitals
// on a capsule.
Rectangle {
    id: label

    property string text

    implicitWidth: scopeText.implicitWidth + 14
    implicitHeight: scopeText.implicitHeight + 6
    radius: height / 2
    color: Theme.withOpacity(Theme.bgContent, 0.8)

    Text {
        id: scopeText
        objectName: "scopeText"
        anchors.centerIn: parent
        text: label.text.toUpperCase()
        textFormat: Text.PlainText
        font: Theme.font(9, Font.Bold)
        color: Theme.textMuted
    }
}

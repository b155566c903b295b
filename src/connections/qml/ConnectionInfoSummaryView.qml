import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// A contact's brief as labelled rows: the label in a narrow column, the body beside it.
ColumnLayout {
    id: summary

    // Rows of label and body.
    property var items: []

    spacing: 6
    Repeater {
        model: summary.items
        RowLayout {
            required property var modelData
            Layout.fillWidth: true
            spacing: 8
            Text {
                Layout.preferredWidth: 66
                Layout.alignment: Qt.AlignTop
                text: modelData.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.font(11, Font.DemiBold)
                color: Theme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: modelData.body
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.font(13)
                color: Theme.textSecondary
            }
        }
    }
}

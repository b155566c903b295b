import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// A contact's brief as labelled rows: the label in a narrow column, the body beside it. The
// rows are made again with each change of the person's actions, which an answer may bring
// while job detail is hidden: a positioner holds them, since a hidden layout keeps removed
// items and reads them on its next resize.
Column {
    id: summary

    // Rows of label and body.
    property var items: []

    spacing: 6
    Repeater {
        model: summary.items
        RowLayout {
            required property var modelData
            required property int index
            objectName: "connections.info-line." + index
            width: summary.width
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

import QtQuick
import QtQuick.Layouts
import Pellora

// The "Timeline" block of a saved job: its milestones top to bottom, each a coloured dot on
// a thin line (none under the last) with its label and date.
ColumnLayout {
    id: story

    // Rows of the timeline composer: "id", "label", "dateLabel", "tone", "accessibilityLabel".
    required property var rows

    objectName: "job-detail.timeline"
    spacing: 8

    Text {
        textFormat: Text.PlainText
        text: qsTr("Timeline")
        font.family: Theme.captionFont.family
        font.pixelSize: Theme.captionFont.pixelSize
        font.weight: Font.DemiBold
        font.capitalization: Font.AllUppercase
        color: Theme.textSecondary
    }

    // A positioner holds the rows: they change with the job while the pane may be hidden,
    // and a hidden layout keeps removed rows in its arrangement and reads them on its next
    // resize.
    Column {
        spacing: 0
        Repeater {
            model: story.rows
            delegate: RowLayout {
                id: row
                required property var rowData
                required property int index
                readonly property bool last: index === story.rows.count - 1
                readonly property color tint: Theme[rowData.tone] !== undefined ? Theme[rowData.tone] : Theme.textSecondary
                objectName: "job-detail.timeline-row." + rowData.id
                spacing: 8
                Accessible.role: Accessible.StaticText
                Accessible.name: rowData.accessibilityLabel

                ColumnLayout {
                    Layout.preferredWidth: 22
                    Layout.alignment: Qt.AlignTop
                    Layout.fillHeight: true
                    spacing: 0
                    Item {
                        implicitWidth: 22
                        implicitHeight: 22
                        Rectangle { anchors.fill: parent; radius: 11; color: Theme.withOpacity(row.tint, 0.18) }
                        Rectangle { anchors.centerIn: parent; width: 7; height: 7; radius: 3.5; color: row.tint }
                    }
                    Rectangle {
                        visible: !row.last
                        Layout.alignment: Qt.AlignHCenter
                        Layout.fillHeight: true
                        Layout.minimumHeight: 22
                        implicitWidth: 1.5
                        color: Theme.borderSubtle
                    }
                }
                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    Layout.bottomMargin: row.last ? 0 : 8
                    spacing: 1
                    Text {
                        text: row.rowData.label
                        textFormat: Text.PlainText
                        font.family: Theme.bodyFont.family
                        font.pixelSize: Theme.bodyFont.pixelSize
                        font.weight: Font.Medium
                        color: Theme.textPrimary
                    }
                    Text {
                        visible: text.length > 0
                        text: row.rowData.dateLabel
                        textFormat: Text.PlainText
                        font: Theme.captionFont
                        color: Theme.textMuted
                    }
                }
                Item { Layout.fillWidth: true }
            }
        }
    }
}

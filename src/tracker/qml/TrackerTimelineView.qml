import QtQuick
import QtQuick.Layouts
import Pellora

// A tracked job's event history: per event a coloured dot on a thin line, its icon and
// description, and when it happened.
Column {
    id: timeline

    required property var rows

    objectName: "tracker.timeline"
    spacing: 0

    Repeater {
        model: timeline.rows
        delegate: RowLayout {
            id: eventRow
            required property var modelData
            objectName: "tracker.timeline.event." + modelData.eventId
            width: timeline.width
            spacing: 8

            Column {
                Layout.preferredWidth: 20
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignTop
                Item {
                    width: 20
                    height: 14
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 4
                        width: 10
                        height: 10
                        radius: 5
                        color: Theme[eventRow.modelData.colorName]
                    }
                }
                Rectangle {
                    objectName: "connector"
                    visible: !eventRow.modelData.isLast
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 1
                    height: Math.max(28, eventContent.height - 14)
                    color: Theme.borderSubtle
                }
            }
            ColumnLayout {
                id: eventContent
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.bottomMargin: 8
                spacing: 3
                RowLayout {
                    spacing: 4
                    SymbolImage {
                        name: eventRow.modelData.iconName
                        size: 11
                        color: Theme[eventRow.modelData.colorName]
                    }
                    Text {
                        objectName: "description"
                        Layout.fillWidth: true
                        text: eventRow.modelData.description
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font: Theme.bodyFont
                        color: Theme.textPrimary
                    }
                }
                Text {
                    objectName: "date"
                    visible: eventRow.modelData.hasDate
                    text: eventRow.modelData.dateText
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textMuted
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Pellora

// A tracked job's event history: per event a coloured dot on a thin line, its icon and
// description, and when it happened.
Column {
    id: timeline

    // A row model of the timeline (or a plain list of the same rows).
    required property var rows

    objectName: "tracker.timeline"
    spacing: 0

    Repeater {
        model: timeline.rows
        delegate: RowLayout {
            id: eventRow
            readonly property var entry: model.rowData !== undefined ? model.rowData : modelData
            objectName: "tracker.timeline.event." + entry.eventId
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
                        color: Theme[eventRow.entry.colorName]
                    }
                }
                Rectangle {
                    objectName: "connector"
                    visible: !eventRow.entry.isLast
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
                        name: eventRow.entry.iconName
                        size: 11
                        color: Theme[eventRow.entry.colorName]
                    }
                    Text {
                        objectName: "description"
                        Layout.fillWidth: true
                        text: eventRow.entry.description
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font: Theme.bodyFont
                        color: Theme.textPrimary
                    }
                }
                // Cut to the column's width, as sent when it is not a date read as one.
                Text {
                    objectName: "date"
                    Layout.fillWidth: true
                    visible: eventRow.entry.hasDate
                    text: eventRow.entry.dateText
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.captionFont
                    color: Theme.textMuted
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Pellora

// A titled lane of preview jobs in as many 300-point columns as fit; while `loading`, three
// placeholder cards; without jobs, a note that the lane is being watched.
ColumnLayout {
    id: lane

    property string title
    property string subtitle
    property var jobs: []
    property bool loading: false
    property string laneId

    spacing: 10

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: lane.title
            textFormat: Text.PlainText
            font: Theme.font(14, Font.DemiBold)
            color: lane.loading ? Theme.textMuted : Theme.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "hunt-preview." + lane.laneId + ".subtitle"
            visible: !lane.loading
            Layout.fillWidth: true
            text: lane.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: Theme.captionFont
            color: Theme.textMuted
        }
    }

    // A positioner rather than a layout: its cards come and go with the lane's jobs and its
    // loading state, and a layout made to arrange at once (by a width change in the same
    // turn) after a Repeater has dropped its cards but before the next polish reads the
    // dropped ones.
    Grid {
        id: grid
        readonly property real cellWidth: Math.max(0, (width - columnSpacing * (columns - 1)) / columns)
        visible: lane.loading || lane.jobs.length > 0
        Layout.fillWidth: true
        columns: Math.max(1, Math.floor((lane.width + 12) / 312))
        columnSpacing: 12
        rowSpacing: 12
        Repeater {
            model: lane.loading ? [] : lane.jobs
            PreviewJobCard {
                required property var modelData
                job: modelData
                width: grid.cellWidth
            }
        }
        Repeater {
            model: lane.loading ? 3 : 0
            Rectangle {
                width: grid.cellWidth
                implicitHeight: 86
                radius: 8
                color: Theme.withOpacity(Theme.bgElevated, 0.3)
                Row {
                    x: 13; y: 13
                    spacing: 10
                    Rectangle { width: 34; height: 34; radius: 8; color: Theme.withOpacity(Theme.bgSurface, 0.8) }
                    Column {
                        spacing: 6
                        anchors.verticalCenter: parent.verticalCenter
                        Rectangle { width: 150; height: 11; radius: 3; color: Theme.withOpacity(Theme.bgSurface, 0.8) }
                        Rectangle { width: 90; height: 9; radius: 3; color: Theme.withOpacity(Theme.bgSurface, 0.55) }
                    }
                }
                Row {
                    x: 13; y: 59
                    spacing: 6
                    Repeater {
                        model: 3
                        Rectangle { width: 64; height: 18; radius: 9; color: Theme.withOpacity(Theme.bgSurface, 0.55) }
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "hunt-preview." + lane.laneId + ".empty"
        visible: !lane.loading && lane.jobs.length === 0
        Layout.fillWidth: true
        implicitHeight: emptyRow.implicitHeight + 26
        radius: 8
        color: Theme.withOpacity(Theme.bgElevated, 0.35)
        border.color: Theme.borderSubtle
        RowLayout {
            id: emptyRow
            anchors.fill: parent
            anchors.margins: 13
            spacing: 10
            SymbolImage { name: "scope"; size: 16; color: Theme.accentHover }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    text: qsTr("Watching for matches")
                    textFormat: Text.PlainText
                    font: Theme.font(13, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Pellora will update this lane as new jobs arrive.")
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Pellora

// A donut of the company's open roles per job function, largest first; hovering a slice
// or its legend row highlights it.
Rectangle {
    id: chart

    property var slices: []          // [{ key, name, count, color }]
    property string companyName
    property string selectedKey: ""

    readonly property int total: {
        let sum = 0
        for (const slice of slices)
            sum += slice.count
        return sum
    }

    signal sliceSelected(string key)

    objectName: "company.function-chart"
    radius: 8
    color: Theme.bgElevated
    implicitHeight: layout.implicitHeight + 28

    ColumnLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Text {
                text: qsTr("Function Distribution")
                font: Theme.headlineFont
                color: Theme.textPrimary
            }
            Item { Layout.fillWidth: true }
            Text {
                text: chart.companyName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.captionFont
                color: Theme.textMuted
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.bottomMargin: 24
            visible: chart.total === 0
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("No function data available")
            font: Theme.captionFont
            color: Theme.textMuted
        }
        RowLayout {
            visible: chart.total > 0
            Layout.fillWidth: true
            spacing: 20

            Item {
                id: donut
                objectName: "company.function-chart.donut"
                implicitWidth: 160
                implicitHeight: 160
                readonly property real outer: 78
                readonly property real inner: outer * 0.55
                readonly property real thickness: outer - inner

                Repeater {
                    model: chart.slices
                    delegate: Shape {
                        id: sector
                        required property var modelData
                        required property int index
                        readonly property real startAngle: {
                            let before = 0
                            for (let i = 0; i < index; ++i)
                                before += chart.slices[i].count
                            return -90 + 360 * before / chart.total
                        }
                        readonly property real sweep: Math.max(0.5, 360 * modelData.count / chart.total - 1.5)
                        anchors.fill: parent
                        antialiasing: true
                        layer.enabled: true
                        layer.samples: 4
                        opacity: chart.selectedKey === "" || chart.selectedKey === modelData.key ? 1 : 0.35
                        ShapePath {
                            strokeColor: sector.modelData.color
                            strokeWidth: donut.thickness
                            fillColor: "transparent"
                            capStyle: ShapePath.FlatCap
                            PathAngleArc {
                                centerX: donut.width / 2
                                centerY: donut.height / 2
                                radiusX: donut.inner + donut.thickness / 2
                                radiusY: radiusX
                                startAngle: sector.startAngle
                                sweepAngle: sector.sweep
                            }
                        }
                    }
                }
                Column {
                    anchors.centerIn: parent
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Number(chart.total).toLocaleString(Qt.locale(), "f", 0)
                        font: Theme.font(20, Font.DemiBold)
                        color: Theme.textPrimary
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("roles")
                        font: Theme.captionFont
                        color: Theme.textMuted
                    }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: chart.slices
                    delegate: RowLayout {
                        id: legendRow
                        required property var modelData
                        spacing: 8
                        opacity: chart.selectedKey === "" || chart.selectedKey === modelData.key ? 1 : 0.5
                        HoverHandler {
                            onHoveredChanged: chart.selectedKey = hovered ? legendRow.modelData.key : ""
                        }
                        TapHandler { onTapped: chart.sliceSelected(legendRow.modelData.key) }
                        Rectangle {
                            implicitWidth: 10
                            implicitHeight: 10
                            radius: 5
                            color: legendRow.modelData.color
                        }
                        Text {
                            Layout.fillWidth: true
                            text: legendRow.modelData.name
                            font: Theme.captionFont
                            color: Theme.textSecondary
                        }
                        Text {
                            text: legendRow.modelData.count + " · " + Math.round(100 * legendRow.modelData.count / chart.total) + "%"
                            font: Theme.font(12, Font.Medium)
                            color: Theme.textPrimary
                        }
                    }
                }
            }
        }
    }
}

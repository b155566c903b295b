import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Pellora

// How one company's open jobs split across job functions: a donut with the total in its
// centre and a legend row per function. It fetches nothing; clicking a legend row
// highlights that function (clicking it again clears the highlight). The sectors grow in
// each time the view is shown.
Rectangle {
    id: chart

    // [{ id, label, value, color, share }], most jobs first.
    property var slices: []
    property int total: 0
    property string companyName
    property string selectedFunctionId: ""
    property real animationProgress: 0

    readonly property real shownTotal: slices.reduce((sum, slice) => sum + slice.value, 0)

    function isDimmed(id) { return selectedFunctionId !== "" && selectedFunctionId !== id }
    function select(id) { selectedFunctionId = selectedFunctionId === id ? "" : id }

    objectName: "company.function-chart"
    implicitWidth: 340
    implicitHeight: layout.implicitHeight + 32
    radius: 10
    color: Theme.bgElevated

    // Clicks on the card stay on the card, never reaching the list under the popover.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    NumberAnimation on animationProgress {
        from: 0; to: 1; duration: 800; easing.type: Easing.OutCubic
        running: chart.visible
    }

    ColumnLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                text: qsTr("Function Distribution")
                font: Theme.headlineFont
                color: Theme.textPrimary
            }
            Item { Layout.fillWidth: true }
            Text {
                Layout.maximumWidth: 140
                text: chart.companyName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.captionFont
                color: Theme.textMuted
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "company.function-chart.empty"
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.bottomMargin: 24
            visible: chart.slices.length === 0
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("No function data available")
            font: Theme.captionFont
            color: Theme.textMuted
        }
        Item {
            id: donut
            objectName: "company.function-chart.donut"
            visible: chart.slices.length > 0
            Layout.fillWidth: true
            implicitHeight: 160
            readonly property real outer: height / 2
            readonly property real inner: outer * 0.55
            readonly property real thickness: outer - inner
            // 1.5 points of gap between sectors, as an angle on the ring's middle.
            readonly property real gapDegrees: chart.slices.length > 1 ? 1.5 * 180 / (Math.PI * (inner + thickness / 2)) : 0

            Repeater {
                model: chart.slices
                delegate: Shape {
                    id: sector
                    required property var modelData
                    required property int index
                    readonly property real before: {
                        let sum = 0
                        for (let i = 0; i < index; ++i)
                            sum += chart.slices[i].value
                        return sum
                    }
                    readonly property real scale360: chart.shownTotal > 0 ? 360 * chart.animationProgress / chart.shownTotal : 0
                    anchors.fill: parent
                    antialiasing: true
                    layer.enabled: true
                    layer.samples: 4
                    opacity: chart.isDimmed(modelData.id) ? 0.35 : 1
                    Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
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
                            startAngle: -90 + sector.before * sector.scale360 + donut.gapDegrees / 2
                            sweepAngle: Math.max(0, sector.modelData.value * sector.scale360 - donut.gapDegrees)
                        }
                    }
                }
            }
            Column {
                anchors.centerIn: parent
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    objectName: "company.function-chart.total"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Math.round(chart.total * chart.animationProgress)
                    font: Theme.font(20, Font.Bold)
                    color: Theme.textPrimary
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("jobs")
                    font: Theme.captionFont
                    color: Theme.textMuted
                }
            }
        }
        // The legend's rows change with the company's counts, which may come while the chart
        // is closed: a positioner holds them, since a hidden layout keeps removed items and
        // reads them on its next resize.
        Column {
            id: legend
            visible: chart.slices.length > 0
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                model: chart.slices
                delegate: PlainButton {
                    id: legendRow
                    required property var modelData
                    readonly property bool selected: chart.selectedFunctionId === modelData.id
                    objectName: "company.function-chart.row." + modelData.id
                    width: legend.width
                    implicitHeight: rowContent.implicitHeight + 8
                    opacity: chart.isDimmed(modelData.id) ? 0.6 : 1
                    text: qsTr("%1, %2 jobs, %3%").arg(modelData.label).arg(modelData.value).arg(modelData.share)
                    Accessible.description: selected ? qsTr("Highlighted") : ""
                    onClicked: chart.select(legendRow.modelData.id)
                    background: Rectangle {
                        radius: 4
                        color: legendRow.selected ? Qt.rgba(legendRow.modelData.color.r, legendRow.modelData.color.g, legendRow.modelData.color.b, 0.12) : "transparent"
                    }
                    RowLayout {
                        id: rowContent
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        spacing: 8
                        Rectangle {
                            implicitWidth: 8
                            implicitHeight: 8
                            radius: 4
                            color: legendRow.modelData.color
                        }
                        Text {
                            Layout.fillWidth: true
                            text: legendRow.modelData.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.captionFont
                            color: legendRow.selected ? Theme.textPrimary : Theme.textSecondary
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: legendRow.modelData.share + "%"
                            font: Theme.font(11, Font.Medium)
                            color: Theme.textMuted
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.preferredWidth: 28
                            horizontalAlignment: Text.AlignRight
                            text: legendRow.modelData.value
                            font: Theme.captionFont
                            color: Theme.textPrimary
                        }
                    }
                }
            }
        }
    }
}

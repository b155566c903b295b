import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Shapes
import Pellora
import Pellora.Core

// A self-contained card of where the matching jobs are: a donut of the companies with the
// most jobs in the chosen window, the window's total in its hole, and the ranked list below.
// It loads its distribution each time it comes on screen.
//
// In:  model (a JobDistributionViewModel over the shared client and browse filters).
// Out: nothing.
Rectangle {
    id: card

    property JobDistributionViewModel model: null
    property real growth: 0 // sectors and bars grow once, after the first load

    readonly property var slices: model ? model.slices : []
    readonly property real sliceSum: {
        let sum = 0
        for (let i = 0; i < slices.length; ++i)
            sum += slices[i].value
        return sum
    }

    objectName: "job-distribution"
    color: Theme.bgElevated
    radius: Theme.radiusMD
    clip: true
    implicitWidth: 360
    implicitHeight: column.implicitHeight + 32

    Component.onCompleted: if (model) model.reload()
    Connections {
        target: card.model
        function onIsLoadingChanged() {
            if (!card.model.isLoading)
                grow.start()
        }
    }
    NumberAnimation { id: grow; target: card; property: "growth"; to: 1; duration: Theme.prefersReducedMotion ? 0 : 800; easing.type: Easing.OutCubic }

    Column {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 16

        Row {
            width: parent.width
            spacing: 8
            Text {
                id: heading
                textFormat: Text.PlainText
                text: qsTr("Job Distribution")
                font: Theme.headlineFont
                color: Theme.textPrimary
                anchors.verticalCenter: parent.verticalCenter
            }
            Item { width: parent.width - heading.width - busy.width - picker.width - 24; height: 1 }
            BusyIndicator {
                id: busy
                width: 16
                height: 16
                visible: card.model ? card.model.isLoading : false
                running: visible
                anchors.verticalCenter: parent.verticalCenter
            }
            Rectangle {
                id: picker
                width: pills.implicitWidth + 4
                height: pills.implicitHeight + 4
                radius: height / 2
                color: Theme.bgContent
                Row {
                    id: pills
                    x: 2
                    y: 2
                    spacing: 2
                    Repeater {
                        model: [{ raw: "last24h", name: "24h" }, { raw: "last7d", name: "7d" }, { raw: "allTime", name: "All" }]
                        delegate: ChoiceButton {
                            id: windowPill
                            required property var modelData
                            readonly property bool selected: card.model && card.model.selectedWindow === modelData.raw
                            objectName: "job-distribution.window." + modelData.raw
                            width: pillText.implicitWidth + 16
                            height: pillText.implicitHeight + 8
                            // One of the windows is shown: a reader hears radio buttons.
                            choice: "radio"
                            chosen: selected
                            text: modelData.name
                            onClicked: card.model.selectedWindow = modelData.raw
                            background: Rectangle {
                                radius: height / 2
                                color: windowPill.selected ? Theme.bgSurface : "transparent"
                            }
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                            FocusRing { shown: windowPill.visualFocus; radius: height / 2 + 3 }
                            Text {
                                id: pillText
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: windowPill.modelData.name
                                font: Theme.font(11, windowPill.selected ? Font.DemiBold : Font.Normal)
                                color: windowPill.selected ? Theme.textPrimary : Theme.textMuted
                                Accessible.ignored: true
                            }
                        }
                    }
                }
            }
        }

        Text {
            textFormat: Text.PlainText
            objectName: "job-distribution.empty"
            visible: card.model ? !card.model.hasDistribution && !card.model.isLoading : false
            text: qsTr("No distribution data available")
            font: Theme.captionFont
            color: Theme.textMuted
        }
        Text {
            textFormat: Text.PlainText
            objectName: "job-distribution.empty-window"
            visible: card.model ? card.model.hasDistribution && card.slices.length === 0 : false
            width: parent.width
            topPadding: 24
            bottomPadding: 24
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("No jobs in this time window")
            font: Theme.captionFont
            color: Theme.textMuted
        }

        Item {
            id: donut
            objectName: "job-distribution.donut"
            visible: card.slices.length > 0
            width: parent.width
            height: visible ? 180 : 0
            readonly property real outer: 88
            readonly property real inner: outer * 0.6

            Repeater {
                model: card.slices
                delegate: Shape {
                    id: sector
                    required property var modelData
                    required property int index
                    readonly property real startAngle: {
                        let before = 0
                        for (let i = 0; i < index; ++i)
                            before += card.slices[i].value
                        return -90 + 360 * card.growth * before / card.sliceSum
                    }
                    readonly property real sweep: Math.max(0, 360 * card.growth * modelData.value / card.sliceSum - 1.5)
                    anchors.fill: parent
                    antialiasing: true
                    opacity: card.model.selectedCompanyId === "" || card.model.selectedCompanyId === modelData.id ? 1 : 0.4
                    ShapePath {
                        strokeColor: sector.modelData.color
                        strokeWidth: donut.outer - donut.inner
                        fillColor: "transparent"
                        capStyle: ShapePath.FlatCap
                        PathAngleArc {
                            centerX: donut.width / 2
                            centerY: donut.height / 2
                            radiusX: (donut.inner + donut.outer) / 2
                            radiusY: radiusX
                            startAngle: sector.startAngle
                            sweepAngle: sector.sweep
                        }
                    }
                }
            }
            Column {
                anchors.centerIn: parent
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    objectName: "job-distribution.total"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.model ? String(card.model.windowTotal) : "0"
                    font: Theme.font(22, Font.Bold)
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

        Column {
            width: parent.width
            spacing: 6
            Repeater {
                model: card.slices
                delegate: PlainButton {
                    id: row
                    required property var modelData
                    readonly property bool selected: card.model.selectedCompanyId === modelData.id
                    objectName: "job-distribution.row." + modelData.id
                    width: parent.width
                    height: 26
                    opacity: card.model.selectedCompanyId === "" || selected ? 1 : 0.6
                    text: qsTr("%1, %2 jobs").arg(modelData.label).arg(modelData.value)
                    Accessible.description: selected ? qsTr("Highlighted") : ""
                    onClicked: card.model.toggleCompany(row.modelData.id)
                    background: Rectangle {
                        radius: 4
                        color: row.selected ? Theme.bgSurface : "transparent"
                    }

                    Row {
                        x: 6
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 12
                        spacing: 8

                        Rectangle {
                            width: 20
                            height: 20
                            radius: 4
                            color: Theme.withOpacity(row.modelData.color, 0.3)
                            Text {
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: row.modelData.initial
                                font: Theme.font(10, Font.DemiBold)
                                color: row.modelData.color
                            }
                            // Through the image cache: the QML engine fetches nothing from
                            // the network (QmlNetworkRefusal).
                            CachedImageView {
                                anchors.fill: parent
                                url: row.modelData.logoUrl
                                fill: true
                                visible: phase === CachedImageLoader.Success
                            }
                        }
                        Text {
                            width: 90
                            text: row.modelData.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Theme.captionFont
                            color: row.selected ? Theme.textPrimary : Theme.textSecondary
                        }
                        Item {
                            id: barRegion
                            width: parent.width - 20 - 90 - 32 - 24
                            height: 20
                            Rectangle { anchors.verticalCenter: parent.verticalCenter; width: parent.width; height: 6; radius: 2; color: Theme.bgContent }
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width * row.modelData.fraction * card.growth
                                height: 6
                                radius: 2
                                color: row.modelData.color
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: 32
                            horizontalAlignment: Text.AlignRight
                            text: String(row.modelData.value)
                            font: Theme.captionFont
                            color: Theme.textPrimary
                        }
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Pellora

// A one-of-many picker for a filter value the host owns. `options` is a fixed list of
// { id, value, title } (the title stands in for a missing id); an option is highlighted
// when its value equals `selection`, and choosing it writes `selection`. When the buttons
// at their natural widths fit, they share the full width; otherwise they keep their
// natural widths (at least 76) in a horizontally scrolling row.
Item {
    id: control

    property var options: []
    property var selection

    readonly property int spacing: 6
    readonly property int scrollingMinimumWidth: 76
    readonly property var motion: Theme.easeInOut(0.18)
    readonly property real naturalRowWidth: {
        let total = 0
        for (let i = 0; i < buttons.count; ++i)
            total += buttons.itemAt(i) ? buttons.itemAt(i).naturalWidth : 0
        return total + spacing * Math.max(0, buttons.count - 1)
    }
    readonly property bool expandsToWidth: naturalRowWidth <= width - 10

    function optionId(option) { return option.id !== undefined && option.id !== null ? option.id : option.title }
    function isSelected(option) { return option.value === selection }

    implicitWidth: naturalRowWidth + 10
    implicitHeight: Math.max(strip.contentHeight, 0) + 10

    Rectangle {
        anchors.fill: parent
        radius: 10
        border.width: 1
        border.color: Theme.borderDefault
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.withOpacity(Theme.bgElevated, 0.98) }
            GradientStop { position: 1; color: Theme.withOpacity(Theme.bgSurface, 0.52) }
        }
    }

    Flickable {
        id: strip
        objectName: "strip"
        anchors.fill: parent
        anchors.margins: 5
        contentWidth: control.expandsToWidth ? width : row.width + 2
        contentHeight: row.height
        interactive: !control.expandsToWidth
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: !control.expandsToWidth

        Row {
            id: row
            x: control.expandsToWidth ? 0 : 1
            spacing: control.spacing

            Repeater {
                id: buttons
                model: control.options

                T.AbstractButton {
                    id: button
                    required property var modelData
                    readonly property bool selected: control.isSelected(modelData)
                    readonly property real naturalWidth: title.implicitWidth + leftPadding + rightPadding
                    readonly property int shareCount: Math.max(1, buttons.count)

                    objectName: "option_" + control.optionId(modelData)
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 8
                    bottomPadding: 8
                    width: control.expandsToWidth
                           ? (strip.width - control.spacing * (shareCount - 1)) / shareCount
                           : Math.max(naturalWidth, control.scrollingMinimumWidth)
                    implicitHeight: title.implicitHeight + topPadding + bottomPadding
                    hoverEnabled: true
                    onClicked: control.selection = modelData.value

                    // Press feedback: a slight shrink.
                    scale: pressed ? 0.985 : 1
                    Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }

                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: modelData.title
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.title

                    background: Rectangle {
                        radius: 8
                        border.width: 1
                        border.color: button.selected ? Theme.withOpacity(Theme.accentHover, 0.82) : Theme.borderSubtle
                        gradient: button.selected ? selectedFill : restingFill
                        Gradient {
                            id: selectedFill
                            GradientStop { position: 0; color: Theme.withOpacity(Theme.accentHover, 0.94) }
                            GradientStop { position: 1; color: Theme.accent }
                        }
                        Gradient {
                            id: restingFill
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: Theme.withOpacity(Theme.bgContent, 0.88) }
                            GradientStop { position: 1; color: Theme.withOpacity(Theme.bgElevated, 0.96) }
                        }
                    }
                    contentItem: Text {
                        id: title
                        text: button.modelData.title
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        maximumLineCount: 1
                        font: Theme.font(12, Font.DemiBold)
                        color: button.selected ? "white" : Theme.textSecondary
                        Behavior on color {
                            ColorAnimation { duration: control.motion.duration; easing.type: control.motion.easingType; easing.bezierCurve: control.motion.bezierCurve }
                        }
                    }
                }
            }
        }
    }
}

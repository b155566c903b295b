import QtQuick
import Pellora

// Options as a wrapping grid of equal-width chips: as many columns as fit, each at least
// `minWidth` wide, 8 apart. Options and selection work as in PremiumSegmentedControl.
Item {
    id: control

    property var options: []
    property var selection
    property var setSelection: null
    property real minWidth: 88

    readonly property int gap: 8
    readonly property int columns: Math.max(1, Math.floor((width + gap) / (minWidth + gap)))
    readonly property real cellWidth: (width - gap * (columns - 1)) / columns
    readonly property var motion: Theme.easeInOut(0.18)

    function isChosen(option) {
        return option.value === selection
            || (typeof option.value === "object" && JSON.stringify(option.value) === JSON.stringify(selection))
    }
    function choose(option) {
        if (setSelection)
            setSelection(option.value)
        else
            selection = option.value
    }

    implicitWidth: minWidth
    implicitHeight: grid.implicitHeight

    Grid {
        id: grid
        columns: control.columns
        columnSpacing: control.gap
        rowSpacing: control.gap

        Repeater {
            model: control.options

            ChoiceButton {
                id: chip
                required property var modelData
                choice: "radio"
                chosen: control.isChosen(modelData)

                objectName: "chip_" + modelData.id
                width: control.cellWidth
                leftPadding: 10
                rightPadding: 10
                topPadding: 7
                bottomPadding: 7
                implicitHeight: chipLabel.implicitHeight + topPadding + bottomPadding
                hoverEnabled: true
                onClicked: control.choose(modelData)

                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.title

                // The ring shows where Tab has reached; a click leaves the chip as it was.
                background: Rectangle {
                    radius: 8
                    color: chip.chosen ? Theme.accent : Theme.bgElevated
                    border.color: chip.visualFocus ? Theme.keyboardFocus : chip.chosen ? Theme.accent : Theme.borderSubtle
                    border.width: chip.visualFocus ? 2 : 1
                    Behavior on color {
                        ColorAnimation { duration: control.motion.duration; easing.type: control.motion.easingType; easing.bezierCurve: control.motion.bezierCurve }
                    }
                }
                contentItem: Item {
                    implicitHeight: chipLabel.implicitHeight
                    Row {
                        id: chipLabel
                        anchors.centerIn: parent
                        spacing: 4
                        SymbolImage {
                            visible: !!chip.modelData.icon
                            name: chip.modelData.icon || ""
                            size: 11
                            anchors.verticalCenter: parent.verticalCenter
                            color: chipTitle.color
                        }
                        Text {
                            id: chipTitle
                            text: chip.modelData.title
                            textFormat: Text.PlainText
                            font: Theme.font(12, Font.DemiBold)
                            color: chip.chosen ? "white" : Theme.textSecondary
                            elide: Text.ElideRight
                            width: Math.min(implicitWidth, chip.availableWidth)
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
        }
    }
}

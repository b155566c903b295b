import QtQuick
import Pellora
import QtQuick.Controls.Basic

// A handful of options side by side in one rounded bar. When their natural widths fit, the
// segments share the full width; otherwise they keep their natural widths (at least 84)
// in a horizontally scrolling strip. Options are { id, value, title, icon } objects (icon
// optional); the chosen value belongs to the owner: give `setSelection` to decide on each
// choice, or let the control assign `selection` itself.
Rectangle {
    id: control

    property var options: []
    property var selection
    property var setSelection: null

    readonly property int segmentSpacing: 5
    readonly property int fallbackMinimumWidth: 84
    readonly property var motion: Theme.easeInOut(0.18)
    readonly property real naturalRowWidth: {
        let total = 0
        for (let i = 0; i < repeater.count; ++i)
            total += repeater.itemAt(i) ? repeater.itemAt(i).naturalWidth : 0
        return total + segmentSpacing * Math.max(0, repeater.count - 1)
    }
    readonly property bool fits: naturalRowWidth <= width - 10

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
    // Widths when the row fits: equal shares, except that a segment never gets less than
    // its natural width (its title is never cut), the others sharing what is left.
    function fittedWidths(available) {
        const natural = []
        for (let i = 0; i < repeater.count; ++i)
            natural.push(repeater.itemAt(i) ? repeater.itemAt(i).naturalWidth : 0)
        const widths = natural.slice()
        let open = natural.map((_, i) => i)
        let space = available - segmentSpacing * Math.max(0, natural.length - 1)
        while (open.length > 0) {
            const share = space / open.length
            const tooWide = open.filter(i => natural[i] > share)
            if (tooWide.length === 0) {
                open.forEach(i => widths[i] = share)
                break
            }
            tooWide.forEach(i => space -= natural[i])
            open = open.filter(i => natural[i] <= share)
        }
        return widths
    }
    readonly property var segmentWidths: fits ? fittedWidths(width - 10) : []

    implicitWidth: naturalRowWidth + 10
    implicitHeight: strip.contentHeight + 10
    radius: 10
    color: Theme.withOpacity(Theme.bgElevated, 0.95)
    border.color: Theme.borderSubtle
    border.width: 1

    Flickable {
        id: strip
        objectName: "strip"
        anchors.fill: parent
        anchors.margins: 5
        contentWidth: row.width + (control.fits ? 0 : 2)
        contentHeight: row.height
        interactive: !control.fits
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: !control.fits

        Row {
            id: row
            x: control.fits ? 0 : 1
            spacing: control.segmentSpacing

            Repeater {
                id: repeater
                model: control.options

                ChoiceButton {
                    id: segment
                    required property var modelData
                    required property int index
                    choice: "radio"
                    chosen: control.isChosen(modelData)
                    readonly property real naturalWidth: segmentLabel.implicitWidth + leftPadding + rightPadding

                    objectName: "segment_" + modelData.id
                    hoverEnabled: true
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 7
                    bottomPadding: 7
                    width: control.fits ? (control.segmentWidths[index] || naturalWidth)
                                        : Math.max(naturalWidth, control.fallbackMinimumWidth)
                    implicitHeight: segmentLabel.implicitHeight + topPadding + bottomPadding
                    onClicked: control.choose(modelData)

                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: modelData.title

                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData.title

                    // The ring shows where Tab has reached; a click leaves the segment as it was.
                    background: Rectangle {
                        radius: 8
                        color: segment.chosen ? Theme.accent : "transparent"
                        border.color: Theme.keyboardFocus
                        border.width: segment.visualFocus ? 2 : 0
                        Behavior on color {
                            ColorAnimation { duration: control.motion.duration; easing.type: control.motion.easingType; easing.bezierCurve: control.motion.bezierCurve }
                        }
                    }
                    contentItem: Item {
                        implicitWidth: segmentLabel.implicitWidth
                        implicitHeight: segmentLabel.implicitHeight
                        Row {
                            id: segmentLabel
                            anchors.centerIn: parent
                            spacing: 4
                            SymbolImage {
                                visible: !!segment.modelData.icon
                                name: segment.modelData.icon || ""
                                size: 11
                                anchors.verticalCenter: parent.verticalCenter
                                color: title.color
                            }
                            Text {
                                id: title
                                text: segment.modelData.title
                                textFormat: Text.PlainText
                                font: Theme.font(13, Font.DemiBold)
                                color: segment.chosen ? "white" : Theme.textSecondary
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                }
            }
        }
    }
}

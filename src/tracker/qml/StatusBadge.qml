import QtQuick
import Pellora
import Pellora.Core

// The small pill naming where a job stands. Give it a `stage` (a tracker stage word), a
// `status` (a job status word), or its own `text` and `color`. Given less than its implicit
// width, it cuts its label at the end.
Item {
    id: badge

    property var stage: undefined
    property var status: undefined
    property string text
    property color color: Theme.textSecondary

    readonly property var rules: stage !== undefined ? StatusBadgeRules.forStage(stage)
                               : status !== undefined ? StatusBadgeRules.forStatus(status)
                               : null
    readonly property bool ruled: rules !== null && rules.text !== undefined
    readonly property string shownText: ruled ? rules.text : text
    readonly property color shownColor: ruled ? Theme[rules.colorName] : color

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6

    Rectangle {
        objectName: "pill"
        anchors.fill: parent
        radius: height / 2
        color: Theme.withOpacity(badge.shownColor, 0.15)
    }
    Text {
        id: label
        objectName: "label"
        anchors.centerIn: parent
        width: Math.max(0, Math.min(implicitWidth, badge.width - 16))
        text: badge.shownText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font: Theme.captionFont
        color: badge.shownColor
    }
}

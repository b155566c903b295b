import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// The small talk/end control of a voice call about one job: a "Talk" button while no call
// runs; during a call or after a failure a capsule with a status dot, a status line and one
// button (Cancel, End or Dismiss). It keeps no state: everything comes from the controller.
Item {
    id: control

    property JobVoiceAssistantController controller
    // A 64-bit job id: a double holds every id up to 2^53 exactly, where an int would cut
    // it to 32 bits and start a call about another job.
    property double jobId: 0

    // The Talk button's hover help.
    readonly property string talkHelpText: qsTr("Talk with Pellora about this job")
    readonly property bool idle: !controller || controller.phase === JobVoiceAssistantController.Idle

    // The width that shows the whole status on one line: a header with less room beside its
    // title puts the control on a line of its own, where the status goes on over more lines.
    readonly property real lineWidth: idle ? talkButton.implicitWidth : capsule.lineWidth

    objectName: "job-voice-control"
    implicitWidth: idle ? talkButton.implicitWidth : capsule.implicitWidth
    implicitHeight: idle ? talkButton.implicitHeight : capsule.implicitHeight
    Accessible.role: Accessible.Grouping
    Accessible.name: idle ? qsTr("Talk with Pellora") : (controller ? controller.statusText : "")

    function toneColor(tone) {
        switch (tone) {
        case "orange": return "#FF9F0A"
        case "purple": return "#BF5AF2"
        case "green": return "#30D158"
        case "red": return "#FF453A"
        default: return Theme.textMuted
        }
    }

    // A button that goes while it has the keys (Talk giving way to the capsule, Dismiss to
    // Talk) hands them to the one shown in its place, with the reason they came by (a ring
    // for Tab's keys, none for a click's): a keyboard user goes on from the control, not
    // from the window's first control. The two go and come on the same change of phase, in
    // either order, so the keys wait here for the next one to show. Only while the control
    // itself stays: a hidden screen's control takes no keys.
    property int keysWaitingReason: -1
    function handOnKeys(reason) {
        if (!control.visible)
            return
        control.keysWaitingReason = reason
        control.takeWaitingKeys()
    }
    function takeWaitingKeys() {
        const next = control.idle ? talkButton : phaseButton
        if (control.keysWaitingReason < 0 || !next.visible)
            return
        const reason = control.keysWaitingReason
        control.keysWaitingReason = -1
        next.forceActiveFocus(reason)
    }
    onVisibleChanged: if (!visible) keysWaitingReason = -1

    component SmallButton: Button {
        id: smallButton
        property string glyph: ""
        onVisibleChanged: {
            if (visible)
                control.takeWaitingKeys()
            else if (activeFocus)
                control.handOnKeys(focusReason)
        }
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.DemiBold
        padding: 4
        leftPadding: 8
        rightPadding: 8
        hoverEnabled: true
        contentItem: Row {
            spacing: 4
            Text {
                // The microphone glyph of the symbol font ("mic").
                visible: smallButton.glyph.length > 0
                text: smallButton.glyph
                textFormat: Text.PlainText
                font.family: Theme.symbolFontFamily
                font.pixelSize: 13
                color: Theme.textPrimary
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
            }
            Text {
                text: smallButton.text
                textFormat: Text.PlainText
                font: smallButton.font
                color: Theme.textPrimary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        background: Rectangle {
            radius: Theme.radiusSM + 2
            color: smallButton.down ? Theme.bgSurface : (smallButton.hovered ? Theme.bgElevated : Theme.bgContent)
            border.color: Theme.borderDefault
            border.width: 1
            FocusRing { shown: smallButton.visualFocus; radius: parent.radius + 3 }
        }
    }

    SmallButton {
        id: talkButton
        objectName: "job-voice-talk"
        visible: control.idle
        text: qsTr("Talk")
        glyph: "\ue029"
        Accessible.name: qsTr("Talk")
        Accessible.description: control.talkHelpText
        onClicked: if (control.controller) control.controller.startCall(control.jobId)

        PlainToolTip {
            id: talkTip
            objectName: "job-voice-talk-tip"
            visible: talkButton.hovered
            delay: 500
            text: control.talkHelpText
        }
    }

    // The status on one line, measured apart from the shown text, whose own natural width
    // follows the width it is given once it wraps.
    TextMetrics {
        id: statusMetrics
        font: status.font
        text: status.text
        readonly property real lineWidth: Math.ceil(advanceWidth)
    }

    Rectangle {
        id: capsule
        objectName: "job-voice-capsule"
        visible: !control.idle
        // Its whole line, from the pieces' own sizes (the status text's shown width follows
        // the room the header gives, which follows this).
        // The padding, the dot and the button with the gaps between them: all but the status.
        readonly property real besideStatus: 16 + dot.width + phaseButton.implicitWidth + 2 * row.spacing
        readonly property real lineWidth: besideStatus + statusMetrics.lineWidth
        implicitWidth: lineWidth
        implicitHeight: row.implicitHeight + 10
        width: Math.min(implicitWidth, control.width > 0 ? control.width : implicitWidth)
        height: implicitHeight
        // A capsule on one line; over more lines its ends keep the one line's curve.
        radius: Math.min(height, phaseButton.implicitHeight + 10) / 2
        color: Theme.bgElevated
        border.color: Theme.borderSubtle
        border.width: 1

        Behavior on implicitWidth {
            enabled: control.visible && !Theme.prefersReducedMotion
            NumberAnimation { duration: 160; easing.type: Easing.InOutQuad }
        }

        Row {
            id: row
            x: 8
            y: 5
            spacing: 7

            Rectangle {
                id: dot
                objectName: "job-voice-dot"
                width: 7
                height: 7
                radius: 3.5
                anchors.verticalCenter: parent.verticalCenter
                color: control.toneColor(control.controller ? control.controller.statusTone : "")
                Accessible.ignored: true
                Behavior on color {
                    enabled: control.visible && !Theme.prefersReducedMotion
                    ColorAnimation { duration: 160; easing.type: Easing.InOutQuad }
                }
            }

            Text {
                id: status
                objectName: "job-voice-status"
                anchors.verticalCenter: parent.verticalCenter
                text: control.controller ? control.controller.statusText : ""
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Theme.textSecondary
                // The room the capsule is given less the dot and the button, so the button stays
                // in it: a status longer than that goes on over more lines, never cut, for it
                // tells the person why a call cannot start and what to do.
                wrapMode: Text.Wrap
                width: Math.max(0, Math.min(statusMetrics.lineWidth, capsule.width - capsule.besideStatus))
            }

            SmallButton {
                id: phaseButton
                objectName: "job-voice-end"
                anchors.verticalCenter: parent.verticalCenter
                text: control.controller ? control.controller.phaseButtonTitle : ""
                Accessible.name: text
                onClicked: if (control.controller) control.controller.endCall()
            }
        }
    }
}

import QtQuick
import Pellora
import QtQuick.Layouts
import QtQuick.Templates as T

// A full-width on/off row: a label on the left, a sliding pill on the right; a click
// anywhere flips the value. The owner keeps the value: give `setIsOn` to decide on each
// change (it may refuse); without it the row assigns `isOn` itself. After every flip
// `valueToggled` carries the value read back after the change (the row's action).
T.AbstractButton {
    id: toggle

    property bool isOn: false
    property var setIsOn: null
    property color tint: Theme.accent
    // Replaces the default label (a Text of `text`).
    property Component label: null

    signal valueToggled(bool isOn)

    readonly property string accessibleValue: isOn ? qsTr("On") : qsTr("Off")
    readonly property var motion: Theme.easeInOut(0.18)

    hoverEnabled: true
    leftPadding: 10
    rightPadding: 10
    topPadding: 8
    bottomPadding: 8
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding

    // A screen reader reads the button's own check state (Qt copies it into the tree when a
    // reader starts), so the button is checkable and follows `isOn`. A press flips `checked`
    // before `clicked`; the owner's answer puts it back in step.
    checkable: true
    checked: isOn

    onClicked: {
        const next = !isOn
        if (setIsOn)
            setIsOn(next)
        else
            isOn = next
        checked = Qt.binding(() => toggle.isOn)
        valueToggled(isOn)
    }

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: isOn
    // A reader's toggle is a click, which the owner hears; Qt's own would only flip the tick.
    Accessible.onToggleAction: clicked()

    // The ring shows where Tab has reached; a click leaves the row as it was.
    background: Rectangle {
        radius: 10
        color: Theme.bgElevated
        border.color: toggle.visualFocus ? Theme.keyboardFocus : Theme.borderSubtle
        border.width: toggle.visualFocus ? 2 : 1
    }

    contentItem: RowLayout {
        spacing: 10

        Loader {
            Layout.fillWidth: true
            sourceComponent: toggle.label ? toggle.label : defaultLabel
        }

        Item {
            objectName: "pill"
            implicitWidth: 44
            implicitHeight: 26
            Rectangle {
                objectName: "track"
                anchors.fill: parent
                radius: height / 2
                color: toggle.isOn ? Theme.withOpacity(toggle.tint, 0.92) : Theme.withOpacity(Theme.bgSurface, 0.65)
                Behavior on color {
                    ColorAnimation { duration: toggle.motion.duration; easing.type: toggle.motion.easingType; easing.bezierCurve: toggle.motion.bezierCurve }
                }
            }
            Item {
                id: knob
                objectName: "knob"
                width: 20
                height: 20
                y: (parent.height - height) / 2
                x: (parent.width - width) / 2 + (toggle.isOn ? 9 : -9)
                Behavior on x {
                    NumberAnimation { duration: toggle.motion.duration; easing.type: toggle.motion.easingType; easing.bezierCurve: toggle.motion.bezierCurve }
                }
                SoftShadow {
                    anchors.fill: parent
                    cornerRadius: 10
                    color: Qt.rgba(0, 0, 0, 0.25)
                    blur: 2
                    offsetY: 1
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: Qt.rgba(1, 1, 1, 0.96)
                }
            }
        }
    }

    Component {
        id: defaultLabel
        Text {
            text: toggle.text
            textFormat: Text.PlainText
            font: Theme.bodyFont
            color: Theme.textPrimary
            elide: Text.ElideRight
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Shapes
import Pellora
import Pellora.Core

// The resume step's upload zone in the look of the step's state. Idle, it is one button
// (click, Space or Return ask for the file dialog) and the drop target for a PDF; while
// uploading a spinner; on success the label with "Replace"; on failure the message with
// "Try again" (after a failed replace, the resume is still stored and it replaces again).
// The look that replaces one holding the keyboard focus takes the focus over, the way it
// came (Replace hands on to Try again, Try again to the upload zone), so that a keyboard
// user is never left on a control that went.
FocusScope {
    id: zone

    required property OnboardingResumeStepModel step
    readonly property string uploadState: step.uploadState
    property bool isDragOver: false
    // How the focus last reached a control of the zone.
    property int focusReason: Qt.OtherFocusReason

    signal pickRequested()

    function noteFocusReason(control) {
        if (control.activeFocus && control.focusReason !== Qt.OtherFocusReason)
            zone.focusReason = control.focusReason
    }
    onUploadStateChanged: Qt.callLater(handOnFocus)
    function handOnFocus() {
        // Held by the zone itself: the control that had it is hidden.
        if (!zone.activeFocus)
            return
        const control = uploadState === "idle" ? idle
                      : uploadState === "success" ? replaceButton
                      : uploadState === "failure" ? tryAgainButton : null
        if (control && control.visible && !control.activeFocus)
            control.forceActiveFocus(zone.focusReason)
    }

    implicitHeight: uploadState === "idle" ? idle.implicitHeight
                  : uploadState === "uploading" ? uploading.implicitHeight
                  : uploadState === "success" ? success.implicitHeight : failure.implicitHeight

    // --- idle ---
    AbstractButton {
        id: idle
        objectName: "onboarding.resume.uploadZone"
        visible: zone.uploadState === "idle"
        width: parent.width
        implicitHeight: idleColumn.implicitHeight + 56
        enabled: !zone.step.isCompleting
        focusPolicy: Qt.StrongFocus
        text: qsTr("Upload Resume")
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.description: qsTr("PDF supported, up to 10 MB")
        // A user's reason only (a control disabled and enabled again gets its focus back for
        // no reason of theirs); it is set after the focus arrives when it differs from the last.
        onActiveFocusChanged: zone.noteFocusReason(this)
        onFocusReasonChanged: zone.noteFocusReason(this)
        onClicked: if (!zone.step.isCompleting) zone.pickRequested()

        background: Rectangle {
            radius: 8
            color: zone.isDragOver ? Theme.withOpacity(Theme.accent, 0.08) : Theme.withOpacity(Theme.bgElevated, 0.5)
            DashedOutline {
                anchors.fill: parent
                strokeColor: Theme.withOpacity(Theme.accent, zone.isDragOver ? 0.8 : (idle.visualFocus ? 0.9 : 0.3))
                strokeWidth: zone.isDragOver ? 2 : 1.5
            }
        }
        contentItem: Item {
            ColumnLayout {
                id: idleColumn
                anchors.centerIn: parent
                spacing: 12
                SymbolImage { Layout.alignment: Qt.AlignHCenter; name: "doc.text"; size: 32; color: Theme.accent }
                ColumnLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 4
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTr("PDF supported")
                        textFormat: Text.PlainText
                        font: Theme.font(13, Font.Medium)
                        color: Theme.textPrimary
                    }
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTr("Up to 10 MB")
                        textFormat: Text.PlainText
                        font: Theme.captionFont
                        color: Theme.textMuted
                    }
                }
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: pill.implicitWidth + 40
                    implicitHeight: pill.implicitHeight + 16
                    radius: height / 2
                    color: Theme.accent
                    Text {
                        id: pill
                        anchors.centerIn: parent
                        text: idle.text
                        textFormat: Text.PlainText
                        font: Theme.font(13, Font.DemiBold)
                        color: "white"
                    }
                }
            }
        }

        // Only file lists are offered; the first local file in the drop is taken.
        DropArea {
            objectName: "onboarding.resume.dropArea"
            anchors.fill: parent
            keys: ["text/uri-list"]
            onEntered: drag => {
                drag.accepted = !zone.step.isCompleting && drag.hasUrls
                zone.isDragOver = drag.accepted
            }
            onExited: zone.isDragOver = false
            onDropped: drop => {
                zone.isDragOver = false
                drop.accepted = drop.hasUrls && zone.step.dropUrls(drop.urls)
            }
        }
    }

    // --- uploading ---
    Rectangle {
        id: uploading
        objectName: "onboarding.resume.uploading"
        visible: zone.uploadState === "uploading"
        width: parent.width
        implicitHeight: uploadingColumn.implicitHeight + 80
        radius: 8
        color: Theme.withOpacity(Theme.bgElevated, 0.5)
        ColumnLayout {
            id: uploadingColumn
            anchors.centerIn: parent
            spacing: 12
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                running: uploading.visible
                palette.dark: Theme.accent
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Uploading…")
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
            }
        }
    }

    // --- success ---
    Rectangle {
        id: success
        objectName: "onboarding.resume.success"
        visible: zone.uploadState === "success"
        width: parent.width
        implicitHeight: successRow.implicitHeight + 24
        radius: 8
        color: Theme.withOpacity(Theme.accent, 0.08)
        border.color: Theme.withOpacity(Theme.accent, 0.4)
        RowLayout {
            id: successRow
            x: 12; y: 12
            width: parent.width - 24
            spacing: 12
            Rectangle {
                implicitWidth: 40; implicitHeight: 40
                radius: 20
                color: Theme.withOpacity(Theme.accent, 0.15)
                SymbolImage { anchors.centerIn: parent; name: "checkmark"; size: 16; color: Theme.accent }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "onboarding.resume.uploadedLabel"
                    Layout.fillWidth: true
                    text: zone.step.uploadedResumeLabel
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.font(13, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Text {
                    text: qsTr("Uploaded successfully")
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
            }
            LinkButton {
                id: replaceButton
                objectName: "onboarding.resume.replace"
                text: qsTr("Replace")
                enabled: !zone.step.isCompleting && !zone.step.isReplacing
                textColor: Theme.textMuted
                onClicked: if (!zone.step.isCompleting) zone.step.deleteAndReset()
            }
        }
    }

    // --- failure ---
    Rectangle {
        id: failure
        visible: zone.uploadState === "failure"
        width: parent.width
        implicitHeight: failureColumn.implicitHeight + 56
        radius: 8
        color: Theme.withOpacity(Theme.bgElevated, 0.5)
        ColumnLayout {
            id: failureColumn
            anchors.centerIn: parent
            width: parent.width - 32
            spacing: 10
            SymbolImage { Layout.alignment: Qt.AlignHCenter; name: "exclamationmark.triangle"; size: 24; color: Theme.danger }
            Text {
                objectName: "onboarding.resume.failureMessage"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: zone.step.failureMessage
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.captionFont
                color: Theme.textSecondary
            }
            LinkButton {
                id: tryAgainButton
                objectName: "onboarding.resume.tryAgain"
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Try again")
                // After a failed replace it sends the delete again: once until answered.
                enabled: !zone.step.isReplacing
                textFont: Theme.font(13, Font.DemiBold)
                textColor: Theme.accent
                onClicked: zone.step.dismissFailure()
            }
        }
    }

    component LinkButton: AbstractButton {
        id: link
        property color textColor: Theme.textSecondary
        property font textFont: Theme.captionFont
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: text
        // A user's reason only (a control disabled and enabled again gets its focus back for
        // no reason of theirs); it is set after the focus arrives when it differs from the last.
        onActiveFocusChanged: zone.noteFocusReason(this)
        onFocusReasonChanged: zone.noteFocusReason(this)
        padding: 4
        contentItem: Text {
            text: link.text
            textFormat: Text.PlainText
            font: link.textFont
            color: link.textColor
            opacity: link.enabled ? 1 : 0.5
        }
        background: Rectangle {
            color: "transparent"
            radius: 4
            border.width: link.visualFocus ? 2 : 0
            border.color: Theme.accent
        }
    }

    // A dashed rounded outline drawn inside its bounds (dash 6, gap 6).
    component DashedOutline: Shape {
        id: outline
        property color strokeColor
        property real strokeWidth: 1.5
        readonly property real r: 8
        readonly property real inset: strokeWidth / 2
        ShapePath {
            strokeColor: outline.strokeColor
            strokeWidth: outline.strokeWidth
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            dashPattern: [6 / outline.strokeWidth, 6 / outline.strokeWidth]
            startX: outline.inset + outline.r; startY: outline.inset
            PathLine { x: outline.width - outline.inset - outline.r; y: outline.inset }
            PathArc { x: outline.width - outline.inset; y: outline.inset + outline.r; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: outline.width - outline.inset; y: outline.height - outline.inset - outline.r }
            PathArc { x: outline.width - outline.inset - outline.r; y: outline.height - outline.inset; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: outline.inset + outline.r; y: outline.height - outline.inset }
            PathArc { x: outline.inset; y: outline.height - outline.inset - outline.r; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: outline.inset; y: outline.inset + outline.r }
            PathArc { x: outline.inset + outline.r; y: outline.inset; radiusX: outline.r; radiusY: outline.r }
        }
    }
}

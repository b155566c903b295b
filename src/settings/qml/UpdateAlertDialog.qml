import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Pellora

// The update service's alerts ("You're up to date", "Update failed", an offer when the main
// shell cannot show its toast), one at a time, as a modal dialog over the window. Return
// chooses the first (default) button, Escape the last ("Later", or the one OK).
Popup {
    id: dialog
    PopupFocusReturn { popup: dialog }

    // The update service (null: no alerts).
    property QtObject service: null
    readonly property var buttons: (service && service.alertButtons) || []

    function answer(index) {
        if (dialog.service)
            dialog.service.answerAlert(index)
    }

    objectName: "updates.alert"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 20
    closePolicy: Popup.NoAutoClose
    visible: !!service && !!service.hasAlert
    width: Math.min(420, parent ? parent.width - 48 : 420)
    onOpened: defaultButton.forceActiveFocus()

    background: Rectangle {
        radius: 12
        color: Theme.bgContent
        border.width: 1
        border.color: Theme.borderDefault
    }

    contentItem: FocusScope {
        implicitHeight: column.implicitHeight
        Keys.onPressed: (event) => {
            if (!PressKeys.isDefaultKey(event))
                return
            event.accepted = true
            dialog.answer(0)
        }
        Keys.onEscapePressed: dialog.answer(-1)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: (dialog.service && dialog.service.alertTitle) || ""
        Accessible.description: (dialog.service && dialog.service.alertText) || ""

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 10

            Text {
                objectName: "updates.alert-title"
                Layout.fillWidth: true
                text: (dialog.service && dialog.service.alertTitle) || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.font(15, Font.DemiBold)
                color: Theme.textPrimary
            }
            Text {
                objectName: "updates.alert-text"
                Layout.fillWidth: true
                text: (dialog.service && dialog.service.alertText) || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.font(13)
                color: Theme.textSecondary
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 6
                spacing: 8
                // The other buttons, last first, left of the default one. They change from
                // one alert to the next while the dialog is hidden between them: a positioner
                // holds them, since a hidden layout keeps removed items and reads them on its
                // next resize.
                Row {
                    visible: dialog.buttons.length > 1
                    spacing: 8
                    Repeater {
                        model: Math.max(0, dialog.buttons.length - 1)
                        UpdateToastButton {
                            required property int index
                            readonly property int buttonIndex: dialog.buttons.length - 1 - index
                            objectName: "updates.alert-button-" + buttonIndex
                            text: dialog.buttons[buttonIndex] || ""
                            primary: false
                            onClicked: dialog.answer(buttonIndex)
                        }
                    }
                }
                UpdateToastButton {
                    id: defaultButton
                    objectName: "updates.alert-button-0"
                    text: dialog.buttons.length > 0 ? dialog.buttons[0] : ""
                    onClicked: dialog.answer(0)
                }
            }
        }
    }
}

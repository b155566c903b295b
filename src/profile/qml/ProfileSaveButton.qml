import QtQuick
import QtQuick.Controls.Basic
import Pellora

// "Save Profile": sends the whole profile; a spinner and "Saving..." while it goes out.
AbstractButton {
    id: button

    required property ProfileViewModel viewModel

    objectName: "profile.save"
    enabled: !viewModel.isSaving
    focusPolicy: Qt.StrongFocus
    text: viewModel.isSaving ? qsTr("Saving...") : qsTr("Save Profile")
    Accessible.role: Accessible.Button
    Accessible.name: text
    leftPadding: 24
    rightPadding: 24
    topPadding: 11
    bottomPadding: 11
    onClicked: viewModel.startSaveProfile()

    contentItem: Row {
        spacing: 4
        BusyIndicator {
            visible: button.viewModel.isSaving
            running: button.viewModel.isSaving
            width: 16
            height: 16
            palette.dark: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
        SymbolImage {
            visible: !button.viewModel.isSaving
            name: "checkmark.circle.fill"
            size: 12
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: button.text
            textFormat: Text.PlainText
            font: Theme.headlineFont
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: Rectangle {
        radius: 8
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.accentHover
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.accent }
            GradientStop { position: 1; color: Theme.withOpacity(Theme.accentHover, 0.9) }
        }
    }
}

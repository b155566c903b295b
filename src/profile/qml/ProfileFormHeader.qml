import QtQuick
import QtQuick.Layouts
import Pellora

// The profile form's header card: what the form is for, how complete the profile is, and
// the one status line of the last load, save or resume action.
Rectangle {
    id: header

    required property ProfileViewModel viewModel
    readonly property string status: viewModel.successMessage.length > 0 ? viewModel.successMessage
                                                                          : viewModel.errorMessage

    implicitHeight: content.implicitHeight + 32
    radius: 8
    border.color: Theme.borderDefault
    border.width: 1
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.bgContent }
        GradientStop { position: 1; color: Theme.withOpacity(Theme.bgElevated, 0.92) }
    }

    // A positioner: the status line comes and goes, also while the screen is hidden.
    Column {
        id: content
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 8

        RowLayout {
            width: content.width
            spacing: 8
            Rectangle {
                implicitWidth: 34
                implicitHeight: 34
                radius: 17
                color: Theme.withOpacity(Theme.accent, 0.15)
                SymbolImage {
                    anchors.centerIn: parent
                    name: "person.crop.circle"
                    size: 16
                    color: Theme.accent
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Application Profile")
                    textFormat: Text.PlainText
                    font: Theme.titleFont
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Complete this once to speed up future applications")
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textSecondary
                    wrapMode: Text.Wrap
                }
            }
            Rectangle {
                implicitWidth: badge.implicitWidth + 20
                implicitHeight: badge.implicitHeight + 8
                radius: height / 2
                color: Theme.withOpacity(Theme.accent, 0.14)
                Text {
                    id: badge
                    objectName: "profile.completion"
                    anchors.centerIn: parent
                    text: qsTr("%1% complete").arg(header.viewModel.profileCompletion)
                    textFormat: Text.PlainText
                    font: Theme.font(11, Font.DemiBold)
                    color: Theme.accent
                }
            }
        }
        Text {
            objectName: "profile.status"
            visible: header.status.length > 0
            width: content.width
            text: header.status
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: header.viewModel.successMessage.length > 0 ? Theme.success : Theme.danger
            wrapMode: Text.Wrap
        }
    }
}

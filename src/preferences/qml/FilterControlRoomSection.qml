import QtQuick
import QtQuick.Layouts
import Pellora

// A titled panel of the filter control room: the title with its scope badge, one sentence
// saying what the section does, then its controls, 12 apart.
Rectangle {
    id: section

    property string title
    property string scope
    property string detail
    default property alias content: body.data

    implicitHeight: body.implicitHeight + 32
    radius: 8
    color: Theme.withOpacity(Theme.bgElevated, 0.55)
    border.width: 1
    border.color: Theme.borderSubtle

    ColumnLayout {
        id: body
        x: 16
        y: 16
        width: section.width - 32
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "sectionTitle"
                Layout.fillWidth: true
                text: section.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.font(15, Font.DemiBold)
                color: Theme.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            FilterScopeLabel {
                Layout.alignment: Qt.AlignTop | Qt.AlignRight
                text: section.scope
            }
        }
        Text {
            objectName: "sectionDetail"
            Layout.fillWidth: true
            text: section.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.font(11)
            color: Theme.textMuted
        }
    }
}

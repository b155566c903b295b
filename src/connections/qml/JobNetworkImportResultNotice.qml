import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// After an import from job detail that matched nobody at the company.
Item {
    id: notice

    property string companyName
    property int storedCount

    implicitHeight: card.implicitHeight + 16

    Rectangle {
        id: card
        objectName: "connections.import-notice"
        x: 16
        y: 8
        width: notice.width - 32
        implicitHeight: row.implicitHeight + 32
        radius: 8
        color: Theme.bgContent
        border.width: 1
        border.color: Theme.borderDefault
        RowLayout {
            id: row
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12
            LinkedInLogoImage { Layout.alignment: Qt.AlignTop; Layout.topMargin: 1; size: 24 }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    text: qsTr("LinkedIn connected")
                    textFormat: Text.PlainText
                    font: Theme.font(14, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Text {
                    objectName: "connections.import-notice-text"
                    Layout.fillWidth: true
                    text: qsTr("Imported ") + notice.storedCount + qsTr(" connection") + (notice.storedCount === 1 ? "" : "s")
                          + qsTr(". No matches at ") + notice.companyName + qsTr(" yet.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
            }
        }
    }
}

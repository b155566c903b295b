import QtQuick
import QtQuick.Layouts
import Pellora

// A mock alert as the desktop would show it; drawn here, never sent.
Rectangle {
    id: preview

    required property var item

    implicitHeight: row.implicitHeight + 22
    radius: 8
    color: Theme.withOpacity(Theme.bgElevated, 0.68)
    border.color: Theme.borderSubtle

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 13
        anchors.rightMargin: 13
        anchors.topMargin: 11
        anchors.bottomMargin: 11
        spacing: 10
        CompanyLogoView {
            url: preview.item.logoUrl
            companyName: preview.item.companyName
            size: 34
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 5
                Text {
                    Layout.fillWidth: true
                    text: preview.item.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 11
                    font: Theme.font(13, Font.DemiBold)
                    color: Theme.textPrimary
                }
                SymbolImage {
                    objectName: "onboarding.notification.preview.star"
                    visible: preview.item.showsFavoriteStar
                    name: "star.fill"
                    size: 9
                    color: Theme.warning
                }
            }
            Text {
                Layout.fillWidth: true
                text: preview.item.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Theme.captionFont
                color: Theme.textSecondary
            }
        }
        Text {
            Layout.leftMargin: 8
            text: qsTr("now")
            textFormat: Text.PlainText
            font: Theme.font(11, Font.Medium)
            color: Theme.textMuted
        }
    }
}

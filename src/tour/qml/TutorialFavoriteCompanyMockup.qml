import QtQuick
import QtQuick.Layouts
import Pellora

// The follow-companies step's drawing: a sample company card whose Favorite button the user
// can practise on, and a line that says what following does. The flag lives in this
// drawing alone: pressing changes nothing of the account, sends nothing and records nothing.
ColumnLayout {
    id: drawing

    property bool isFavorite: false

    width: 440
    implicitWidth: 440
    spacing: 10

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: card.implicitHeight + 24
        radius: 8
        color: Theme.bgElevated

        RowLayout {
            id: card
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10
            TutorialBrandLogoView { assetName: TutorialBrand.brushloft; size: 38 }
            ColumnLayout {
                spacing: 2
                Text {
                    text: "Brushloft"
                    textFormat: Text.PlainText
                    font: Theme.font(14, Font.Bold)
                    color: Theme.textPrimary
                }
                Text {
                    text: qsTr("12 open roles")
                    textFormat: Text.PlainText
                    font: Theme.font(11)
                    color: Theme.textMuted
                }
            }
            Item { Layout.fillWidth: true }
            TourButton {
                objectName: "tutorial-favorite-company"
                text: drawing.isFavorite ? qsTr("Following") : qsTr("Favorite")
                focusRadius: height / 2
                onClicked: drawing.isFavorite = !drawing.isFavorite
                contentItem: TutorialPill {
                    symbol: drawing.isFavorite ? "star.fill" : "star"
                    text: parent.text
                    tint: drawing.isFavorite ? Theme.warning : Theme.textSecondary
                    fillOpacity: 0.18
                    color: drawing.isFavorite ? Theme.withOpacity(Theme.warning, 0.18) : Theme.bgSurface
                    verticalInset: 7
                }
            }
        }
    }

    TutorialLabel {
        objectName: "tutorial-favorite-hint"
        Layout.alignment: Qt.AlignHCenter
        symbol: drawing.isFavorite ? "bell.badge.fill" : "hand.tap"
        text: drawing.isFavorite ? qsTr("Brushloft roles will appear in favorite alerts and your digest.")
                                 : qsTr("Try favoriting Brushloft. This practice never changes your account.")
        font: Theme.font(11, Font.Medium)
        color: drawing.isFavorite ? Theme.success : Theme.textSecondary
    }
}

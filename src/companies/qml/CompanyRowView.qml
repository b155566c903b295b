import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// One company in the list: logo, name with its funding badge, open roles and the star.
Rectangle {
    id: row

    required property var company
    property bool selected: false
    property bool favoriteUpdating: false

    signal clicked()
    signal toggleFavorite()

    implicitHeight: 56
    radius: 6
    color: selected ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.22)
                    : (hover.hovered ? Theme.bgElevated : "transparent")

    HoverHandler { id: hover }
    TapHandler { onTapped: row.clicked() }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 8
        spacing: 10

        CompanyLogoView {
            url: row.company.logoURL
            fallbackURL: row.company.fallbackLogoURL
            companyName: row.company.name
            size: 32
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                spacing: 6
                Text {
                    Layout.fillWidth: true
                    text: row.company.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.headlineFont
                    color: Theme.textPrimary
                }
                Rectangle {
                    visible: row.company.fundingBadgeText !== ""
                    implicitWidth: badgeText.implicitWidth + 10
                    implicitHeight: badgeText.implicitHeight + 4
                    radius: 4
                    color: Theme.bgSurface
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: row.company.fundingBadgeText
                        textFormat: Text.PlainText
                        font: Theme.font(10, Font.Medium)
                        color: Theme.textSecondary
                    }
                }
            }
            Text {
                text: qsTr("%1 open roles").arg(Number(row.company.totalJobCount).toLocaleString(Qt.locale(), "f", 0))
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textMuted
            }
        }
        Item {
            objectName: "company-row-star-" + row.company.id
            implicitWidth: 28
            implicitHeight: 28
            Accessible.role: Accessible.Button
            Accessible.name: row.company.isFavorite ? qsTr("Remove from favorites") : qsTr("Add to favorites")
            Accessible.description: row.favoriteUpdating ? qsTr("Updating") : ""
            SymbolImage {
                anchors.centerIn: parent
                name: row.company.isFavorite ? "star.fill" : "star"
                size: 15
                color: row.company.isFavorite ? Theme.warning : Theme.textMuted
                SequentialAnimation on opacity {
                    running: row.favoriteUpdating
                    loops: Animation.Infinite
                    alwaysRunToEnd: true
                    NumberAnimation { to: 0.35; duration: 450 }
                    NumberAnimation { to: 1; duration: 450 }
                }
            }
            TapHandler { onTapped: row.toggleFavorite() }
        }
    }
}

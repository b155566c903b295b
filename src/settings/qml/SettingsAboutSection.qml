import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The service's public pages, opened in the browser, and the installed version.
PremiumSettingsCard {
    id: card

    required property SettingsViewModel model

    title: qsTr("About")

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0
        AboutLink { objectName: "settings.about.privacy"; label: qsTr("Privacy Policy"); symbol: "lock.fill"; page: PelloraPublicURLs.privacy }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }
        AboutLink { objectName: "settings.about.terms"; label: qsTr("Terms of Service"); symbol: "doc.text"; page: PelloraPublicURLs.terms }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }
        AboutLink { objectName: "settings.about.support"; label: qsTr("Support"); symbol: "questionmark.circle"; page: PelloraPublicURLs.support }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 10
            spacing: 10
            SymbolImage { name: "info.circle"; size: 13; color: Theme.textSecondary }
            Text {
                Layout.fillWidth: true
                text: qsTr("Version")
                textFormat: Text.PlainText
                font: Theme.font(13, Font.Medium)
                color: Theme.textPrimary
            }
            Text {
                objectName: "settings.about.version"
                text: card.model.aboutVersion
                textFormat: Text.PlainText
                font: Theme.font(13)
                color: Theme.textMuted
            }
        }
    }

    component AboutLink: PremiumButtonStyle {
        id: link
        property string label
        property string symbol
        property url page
        Layout.fillWidth: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Link
        Accessible.name: label
        onClicked: card.model.openPage(page)
        contentItem: Rectangle {
            implicitHeight: linkRow.implicitHeight + 20
            color: "transparent"
            radius: 6
            border.width: link.visualFocus ? 2 : 0
            border.color: Theme.keyboardFocus
            RowLayout {
                id: linkRow
                anchors.fill: parent
                anchors.margins: 10
                spacing: 10
                SymbolImage { name: link.symbol; size: 13; color: Theme.textSecondary }
                Text {
                    Layout.fillWidth: true
                    text: link.label
                    textFormat: Text.PlainText
                    font: Theme.font(13, Font.Medium)
                    color: Theme.textPrimary
                }
                SymbolImage { name: "arrow.up.right"; size: 11; color: Theme.textMuted }
            }
        }
        PlainToolTip { visible: link.hovered; text: qsTr("Opens in your browser") }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora

// A suggested or found company that a click picks or drops: logo, name with its funding
// badge, open roles, and a pill saying whether it is picked. The whole card is the button.
PremiumButtonStyle {
    id: card

    property var company: ({})
    property bool isSelected: false
    property bool isUpdating: false

    enabled: !isUpdating
    focusPolicy: Qt.StrongFocus
    choice: "check"
    chosen: isSelected
    Accessible.role: Accessible.CheckBox
    // Plain decimal for the screen reader, grouped for the eye.
    Accessible.name: qsTr("%1, %2 open roles").arg(company.name || "").arg(company.totalJobCount || 0)

    readonly property color pillColor: isSelected ? Theme.warning : Theme.accentHover

    contentItem: Rectangle {
        implicitHeight: layout.implicitHeight + 24
        implicitWidth: layout.implicitWidth + 24
        radius: 8
        color: card.isSelected ? Theme.withOpacity(Theme.warning, 0.055) : Theme.withOpacity(Theme.bgElevated, 0.45)
        // The keys' ring, as on every control; a click gives the keys without it.
        border.width: card.visualFocus ? 2 : 1
        border.color: card.visualFocus ? Theme.keyboardFocus
                                       : card.isSelected ? Theme.withOpacity(Theme.warning, 0.28) : Theme.borderSubtle

        RowLayout {
            id: layout
            anchors.fill: parent
            anchors.margins: 12
            spacing: 12
            CompanyLogoView {
                url: card.company.logoURL || ""
                fallbackURL: card.company.fallbackLogoURL || ""
                companyName: card.company.name || ""
                size: 34
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                RowLayout {
                    spacing: 6
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        Layout.maximumWidth: Math.ceil(implicitWidth)
                        text: card.company.name || ""
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font: Theme.font(14, Font.DemiBold)
                        color: Theme.textPrimary
                    }
                    // Wide enough for any stage and amount a company has; beyond that (a
                    // server's absurd valuation) the badge is cut short and the name keeps
                    // its room.
                    Rectangle {
                        visible: (card.company.fundingBadgeText || "").length > 0
                        Layout.maximumWidth: 140
                        implicitWidth: badge.implicitWidth + 10
                        implicitHeight: badge.implicitHeight + 2
                        radius: height / 2
                        color: Theme.bgSurface
                        Text {
                            id: badge
                            anchors.centerIn: parent
                            width: Math.min(implicitWidth, Math.max(0, parent.width - 10))
                            text: card.company.fundingBadgeText || ""
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            font: Theme.font(10, Font.Medium)
                            color: Theme.textMuted
                        }
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: (card.company.totalJobCount || 0) < 1
                          ? qsTr("Watching for new roles")
                          : qsTr("%1 open roles").arg(Number(card.company.totalJobCount).toLocaleString(Qt.locale(), "f", 0))
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
            }
            Rectangle {
                objectName: "onboarding.company-pill"
                Layout.leftMargin: 8
                implicitWidth: pill.implicitWidth + 18
                implicitHeight: pill.implicitHeight + 12
                radius: height / 2
                color: card.isSelected ? Theme.withOpacity(Theme.warning, 0.12) : Theme.withOpacity(Theme.accent, 0.1)
                Row {
                    id: pill
                    anchors.centerIn: parent
                    spacing: 5
                    BusyIndicator {
                        visible: card.isUpdating
                        running: visible
                        width: 14
                        height: 14
                    }
                    SymbolImage {
                        visible: !card.isUpdating
                        name: card.isSelected ? "checkmark.circle.fill" : "star"
                        size: 14
                        color: card.pillColor
                    }
                    Text {
                        text: card.isSelected ? qsTr("Selected") : qsTr("Add")
                        textFormat: Text.PlainText
                        font: Theme.font(12, Font.DemiBold)
                        color: card.pillColor
                    }
                }
            }
        }
    }
}

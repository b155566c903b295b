import QtQuick
import QtQuick.Controls.Basic
import Pellora

// A picked company (warm) or one approved in the pasted-list review and not yet added
// (cool, marked "Ready"): logo, name and a remove button.
Rectangle {
    id: chip

    property var company: ({})
    property bool pending: false
    property bool isUpdating: false

    signal remove()

    implicitWidth: row.implicitWidth + 14
    implicitHeight: row.implicitHeight + 10
    radius: height / 2
    color: Theme.withOpacity(pending ? Theme.accent : Theme.warning, 0.1)
    border.color: Theme.withOpacity(pending ? Theme.accent : Theme.warning, pending ? 0.45 : 0.22)
    opacity: enabled ? 1 : 0.55

    Row {
        id: row
        x: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 7
        CompanyLogoView {
            url: chip.company.logoURL || ""
            fallbackURL: chip.company.fallbackLogoURL || ""
            companyName: chip.company.name || ""
            size: 20
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: chip.company.name || ""
            textFormat: Text.PlainText
            font: Theme.font(12, Font.DemiBold)
            color: Theme.textPrimary
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            visible: chip.pending
            text: qsTr("Ready").toUpperCase()
            textFormat: Text.PlainText
            font: Theme.font(9, Font.Bold)
            color: Theme.accentHover
            anchors.verticalCenter: parent.verticalCenter
        }
        Item {
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
            BusyIndicator {
                anchors.fill: parent
                visible: chip.isUpdating && !chip.pending
                running: visible
            }
            PremiumButtonStyle {
                id: removeButton
                objectName: (chip.pending ? "onboarding.companies.pending.remove." : "onboarding.companies.selected.remove.")
                            + (chip.company.id || 0)
                anchors.fill: parent
                visible: chip.pending || !chip.isUpdating
                enabled: chip.pending || !chip.isUpdating
                Accessible.role: Accessible.Button
                Accessible.name: (chip.pending ? qsTr("Remove pending %1") : qsTr("Remove %1")).arg(chip.company.name || "")
                contentItem: SymbolImage { name: "xmark"; size: 9; color: Theme.textMuted }
                onClicked: chip.remove()
            }
        }
    }
}

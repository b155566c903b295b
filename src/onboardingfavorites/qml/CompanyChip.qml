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

    // Everything in the chip but the name: the logo, the "Ready" mark, the remove button and
    // the room between them. The name is the server's: where the chip is given less than its
    // whole width, the name is cut short and the remove button stays in the chip.
    readonly property real fixedWidth: 20 + 16 + row.spacing * (pending ? 3 : 2) + (pending ? ready.implicitWidth : 0)

    implicitWidth: fixedWidth + Math.ceil(name.implicitWidth) + 14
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
            id: name
            width: Math.max(0, Math.min(Math.ceil(implicitWidth), chip.width - 14 - chip.fixedWidth))
            elide: Text.ElideRight
            text: chip.company.name || ""
            textFormat: Text.PlainText
            font: Theme.font(12, Font.DemiBold)
            color: Theme.textPrimary
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: ready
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
                FocusRing { shown: removeButton.visualFocus; radius: height / 2 + 3 }
            }
        }
    }
}

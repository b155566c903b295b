import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// Shown in place of the description when the job has none worth showing: why, and the
// ways out that exist for the job.
//
// In:  companyName, isInactive (the listing is gone), listingUrl ("" for none; offered only
//      when the link gate would open it).
// Out: viewOpenRolesRequested() when the user asks for the company's open roles.
Rectangle {
    id: card

    property string companyName
    property bool isInactive: false
    property string listingUrl

    signal viewOpenRolesRequested()

    objectName: "job-description-unavailable"
    color: "transparent"
    implicitWidth: 400
    implicitHeight: Math.max(220, content.implicitHeight + 2 * Theme.spacingMD)

    Column {
        id: content
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.spacingMD
        spacing: 10

        SymbolImage {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "doc.text.magnifyingglass"
            size: 32
            color: Theme.textMuted
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Description unavailable")
            font: Theme.headlineFont
            color: Theme.textPrimary
            textFormat: Text.PlainText
        }

        Text {
            objectName: "job-description-unavailable.reason"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textSecondary
            text: card.isInactive
                  ? qsTr("This listing is no longer available, and its original description couldn\u2019t be preserved.")
                  : card.companyName + qsTr(" didn\u2019t provide a reliable description for this role.")
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10

            Button {
                objectName: "job-description-unavailable.listing"
                // Only for an address the gate opens: one it refuses would make a button
                // that does nothing.
                visible: DescriptionLinkGate.allows(card.listingUrl)
                highlighted: true
                text: qsTr("View original listing")
                Accessible.name: qsTr("View original listing for this role")
                onClicked: DescriptionLinkGate.open(card.listingUrl)
            }

            Button {
                id: openRoles
                objectName: "job-description-unavailable.open-roles"
                visible: card.isInactive
                text: qsTr("View open roles at ") + card.companyName
                Accessible.name: text
                onClicked: card.viewOpenRolesRequested()
                // The company name is the server's: drawn as plain text, never as markup.
                contentItem: Text {
                    text: openRoles.text
                    textFormat: Text.PlainText
                    font: openRoles.font
                    color: openRoles.palette.buttonText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
            }
        }
    }
}

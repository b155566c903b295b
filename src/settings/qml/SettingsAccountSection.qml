import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// Sign-out, and the permanent deletion of the account behind an inline confirmation.
PremiumSettingsCard {
    id: card

    readonly property SettingsAccountModel account: SettingsAccountModel {}

    Connections {
        target: AuthService
        function onIsAuthenticatedChanged() {
            if (!AuthService.isAuthenticated)
                card.account.forgetAccount()
        }
    }

    title: qsTr("Account")
    subtitle: qsTr("Sign out or permanently delete your Pellora account.")

    PremiumButtonStyle {
        id: signOut
        objectName: "settings.account.sign-out"
        Layout.fillWidth: true
        enabled: !card.account.isSigningOut
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Sign Out")
        onClicked: card.account.signOut()
        contentItem: Rectangle {
            implicitWidth: signOutRow.implicitWidth + 24
            implicitHeight: signOutRow.implicitHeight + 22
            radius: 10
            color: signOut.hovered ? Theme.withOpacity(Theme.bgSurface, 0.9) : Theme.bgElevated
            opacity: signOut.enabled ? 1 : 0.6
            border.width: signOut.visualFocus ? 2 : 1
            border.color: signOut.visualFocus ? Theme.keyboardFocus : Theme.borderSubtle
            RowLayout {
                id: signOutRow
                anchors.centerIn: parent
                spacing: 8
                SymbolImage { name: "arrow.right.circle"; size: 13; color: Theme.textPrimary }
                Text {
                    text: qsTr("Sign Out")
                    textFormat: Text.PlainText
                    font: Theme.font(14, Font.DemiBold)
                    color: Theme.textPrimary
                }
            }
        }
    }

    AccountLink {
        objectName: "settings.account.delete"
        visible: !card.account.showDeleteConfirmation
        Layout.topMargin: 2
        label: qsTr("Delete Account")
        textColor: Theme.withOpacity(Theme.danger, 0.75)
        onClicked: card.account.openDeleteConfirmation()
    }

    Rectangle {
        objectName: "settings.account.confirmation"
        visible: card.account.showDeleteConfirmation
        // A group a reader names by its warning as the keys come into it: shown, the
        // question takes the keys, on its first answer, from the link that asked it (now
        // hidden), which would otherwise leave them on nothing.
        Accessible.role: Accessible.Grouping
        Accessible.name: warning.text
        onVisibleChanged: if (visible) InputModality.giveKeys(cancelDelete)
        Layout.fillWidth: true
        implicitHeight: confirmation.implicitHeight + 24
        radius: 10
        color: Theme.bgElevated
        border.width: 1
        border.color: Theme.withOpacity(Theme.danger, 0.35)

        ColumnLayout {
            id: confirmation
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 12
            spacing: 10
            ReadableText {
                id: warning
                Layout.fillWidth: true
                text: qsTr("This permanently deletes your account and all saved data.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.font(12, Font.Medium)
                color: Theme.danger
            }
            ReadableText {
                objectName: "settings.account.delete-error"
                visible: card.account.deleteError.length > 0
                Layout.fillWidth: true
                text: card.account.deleteError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.font(12, Font.Medium)
                color: Theme.warning
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 10
                AccountLink {
                    id: cancelDelete
                    objectName: "settings.account.delete-cancel"
                    enabled: !card.account.isDeleting
                    label: qsTr("Cancel")
                    textColor: Theme.textSecondary
                    onClicked: card.account.cancelDelete()
                }
                PremiumButtonStyle {
                    id: confirmDelete
                    objectName: "settings.account.delete-confirm"
                    enabled: !card.account.isDeleting
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: card.account.isDeleting ? qsTr("Deleting...") : qsTr("Delete Account")
                    onClicked: card.account.confirmDelete()
                    contentItem: Rectangle {
                        implicitWidth: deleteRow.implicitWidth + 24
                        implicitHeight: deleteRow.implicitHeight + 14
                        radius: 8
                        color: Theme.withOpacity(Theme.danger, card.account.isDeleting ? 0.6 : 1)
                        border.width: confirmDelete.visualFocus ? 2 : 0
                        border.color: Theme.keyboardFocus
                        RowLayout {
                            id: deleteRow
                            anchors.centerIn: parent
                            spacing: 6
                            BusyIndicator {
                                visible: card.account.isDeleting
                                running: visible
                                Layout.preferredWidth: 12
                                Layout.preferredHeight: 12
                            }
                            Text {
                                text: card.account.isDeleting ? qsTr("Deleting...") : qsTr("Delete Account")
                                textFormat: Text.PlainText
                                font: Theme.font(12, Font.DemiBold)
                                color: "white"
                            }
                        }
                    }
                }
            }
        }
    }

    component AccountLink: PremiumButtonStyle {
        id: link
        property string label
        property color textColor
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: label
        contentItem: Text {
            text: link.label
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: link.textColor
            opacity: link.enabled ? 1 : 0.5
            FocusRing { shown: link.visualFocus; radius: 4 }
        }
    }
}

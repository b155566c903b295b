import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// One row of the pasted-list review: what the service made of the line and what
// confirming will do with it, with the controls that change that.
Rectangle {
    id: card

    required property BulkCompanyReviewRowsModel rows
    required property var rowId
    required property string kind
    required property string input
    required property string name
    required property bool hasCompany
    required property url logoURL
    required property url fallbackLogoURL
    required property string detail
    required property string disposition
    required property string outcome
    required property string editedName
    required property bool canRequest
    required property string actions

    readonly property bool committing: rows.isCommitting
    readonly property color outcomeColor: disposition === "suggestion" ? Theme.warning
                                          : disposition === "removed" ? Theme.textMuted : Theme.accentHover

    objectName: "bulk-review." + kind + "." + rowId
    implicitHeight: Math.max(104, column.implicitHeight + 20)
    radius: 4
    color: Theme.withOpacity(Theme.bgElevated, 0.55)
    border.color: Theme.borderSubtle
    Accessible.role: Accessible.Grouping
    Accessible.name: name
    Accessible.description: outcome

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Item {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 32
                implicitHeight: 32
                Accessible.ignored: true
                CompanyLogoView {
                    visible: card.hasCompany
                    url: card.logoURL
                    fallbackURL: card.fallbackLogoURL
                    companyName: card.name
                    size: 32
                }
                Rectangle {
                    visible: !card.hasCompany
                    anchors.fill: parent
                    radius: width / 2
                    readonly property color tone: card.disposition === "favorite" ? Theme.accent
                                                  : card.disposition === "request" ? Theme.warning : Theme.textMuted
                    color: Theme.withOpacity(tone, 0.1)
                    SymbolImage {
                        anchors.centerIn: parent
                        size: 14
                        color: parent.tone
                        name: ({ favorite: "checkmark.circle.fill", request: "plus.circle.fill",
                                 suggestion: "questionmark.circle", removed: "xmark.circle" })[card.disposition] || ""
                    }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                Text {
                    visible: card.kind === "exact"
                    Layout.fillWidth: true
                    text: card.name
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: Theme.font(13, Font.DemiBold)
                    color: Theme.textPrimary
                }
                TextField {
                    id: nameField
                    objectName: "bulk-review.edit-name." + card.rowId
                    visible: card.kind !== "exact"
                    enabled: !card.committing
                    Layout.fillWidth: true
                    placeholderText: qsTr("Company name")
                    font: Theme.font(13, Font.DemiBold)
                    color: Theme.textPrimary
                    Accessible.name: qsTr("Edit company name for %1").arg(card.input)
                    text: card.editedName
                    onTextEdited: card.rows.editName(card.rowId, text)
                }
                // What the service made of the line, a few lines at most: a server's name of
                // many lines or one long word is cut short, not spread down the card.
                Text {
                    Layout.fillWidth: true
                    text: card.detail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    font: Theme.font(11)
                    color: Theme.textMuted
                }
                Text {
                    objectName: "bulk-review.outcome." + card.rowId
                    Layout.fillWidth: true
                    text: card.outcome
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: Theme.font(11, Font.DemiBold)
                    color: card.outcomeColor
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            enabled: !card.committing
            FavoriteStepButton {
                objectName: "bulk-review.use-match." + card.rowId
                visible: card.actions === "choice"
                text: qsTr("Use match")
                tint: Theme.accent
                prominent: true
                onClicked: card.rows.useMatch(card.rowId)
            }
            FavoriteStepButton {
                objectName: "bulk-review.request-typed." + card.rowId
                visible: card.actions === "choice"
                text: qsTr("Request typed")
                enabled: card.canRequest
                Accessible.name: qsTr("Request %1").arg(card.editedName)
                onClicked: card.rows.requestEditedName(card.rowId)
            }
            FavoriteStepButton {
                objectName: "bulk-review.request." + card.rowId
                visible: card.actions === "request"
                text: qsTr("Request")
                tint: Theme.accent
                prominent: true
                enabled: card.canRequest
                onClicked: card.rows.requestEditedName(card.rowId)
            }
            Text {
                visible: card.actions === "willRequest"
                text: qsTr("Will request")
                textFormat: Text.PlainText
                font: Theme.font(11, Font.DemiBold)
                color: Theme.accentHover
            }
            FavoriteStepButton {
                objectName: "bulk-review.restore." + card.rowId
                visible: card.actions === "restore"
                // As wide as its title, or as the card allows: a long name is cut short.
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
                text: qsTr("Restore %1").arg(card.name)
                tint: Theme.accent
                prominent: true
                onClicked: card.rows.restore(card.rowId)
            }
            Item { Layout.fillWidth: true }
            PremiumButtonStyle {
                id: removeButton
                objectName: "bulk-review.remove." + card.rowId
                visible: card.actions !== "request" && card.actions !== "restore"
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Remove %1").arg(card.input)
                contentItem: SymbolImage { name: "xmark"; size: 12; color: Theme.textMuted; width: 20; height: 20 }
                onClicked: card.rows.remove(card.rowId)
                FocusRing { shown: removeButton.visualFocus; radius: 6 }
            }
        }
    }
}

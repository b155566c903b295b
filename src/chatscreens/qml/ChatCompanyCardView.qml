import QtQuick
import Pellora
import Pellora.Core

// A company the assistant put forward: logo, name, one line about it and its open roles.
// The whole card opens the company in the window.
PlainButton {
    id: card

    property var cardData: ({})
    readonly property ChatCompanyCard model: ChatCompanyCard { card: card.cardData }

    objectName: "chat-company-card-" + (cardData.companyId !== undefined ? cardData.companyId : "")
    height: 50
    text: cardData.name || ""
    ring.radius: 15
    onClicked: card.model.openCompany()
    background: Rectangle {
        radius: 12
        color: card.hovered ? Theme.bgSurface : Theme.bgElevated
        border.color: Theme.borderDefault
    }

    CompanyLogoView {
        id: logo
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        size: 34
        url: card.model.logoUrl
        companyName: card.cardData.name || ""
    }
    Column {
        anchors.left: logo.right
        anchors.leftMargin: 8
        anchors.right: badge.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        // One line each, whatever breaks the server's texts hold: the card is of fixed height.
        Text {
            objectName: "chat.company-card-name"
            width: parent.width
            text: card.cardData.name || ""
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            maximumLineCount: 1
            elide: Text.ElideRight
            font: Theme.headlineFont
            color: Theme.textPrimary
        }
        Text {
            objectName: "chat.company-card-subtitle"
            width: parent.width
            visible: text.length > 0
            text: card.model.subtitle
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            maximumLineCount: 1
            elide: Text.ElideRight
            font: Theme.captionFont
            color: Theme.textSecondary
        }
    }
    Row {
        id: badge
        objectName: "chat.company-card-roles"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: card.model.openRoleCount > 0
        width: visible ? implicitWidth : 0
        spacing: 4
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: "briefcase"
            size: 11
            color: Theme.agentAccent
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: String(card.model.openRoleCount)
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font: Theme.captionFont
            color: Theme.agentAccent
        }
    }
}

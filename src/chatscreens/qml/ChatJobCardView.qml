import QtQuick
import Pellora
import Pellora.Core

// A job the assistant put forward: the title opens it in the window, the side button opens
// the posting in the browser (http or https, its host in the tooltip), and a footer of how
// long ago it was posted, the salary, sponsorship and the fit.
Rectangle {
    id: card

    property var cardData: ({})
    readonly property ChatJobCard model: ChatJobCard { card: card.cardData }

    objectName: "chat-job-card-" + (cardData.jobId !== undefined ? cardData.jobId : "")
    height: column.implicitHeight + 32
    radius: 12
    color: Theme.bgElevated
    border.color: Theme.borderDefault

    Column {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 8

        Item {
            width: parent.width
            height: Math.max(heading.implicitHeight, posting.height)
            Column {
                id: heading
                width: parent.width - (posting.visible ? posting.width + 8 : 0)
                spacing: 2
                PlainButton {
                    id: titleButton
                    objectName: "chat.job-card-open"
                    width: Math.min(parent.width, titleText.implicitWidth)
                    height: titleText.implicitHeight
                    text: card.cardData.title || ""
                    ring.radius: 4
                    onClicked: card.model.openJob()
                    Text {
                        id: titleText
                        objectName: "chat.job-card-title"
                        width: titleButton.width
                        text: titleButton.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.headlineFont
                        color: titleButton.hovered ? Theme.agentAccentBright : Theme.textPrimary
                        Accessible.ignored: true
                    }
                }
                // The company, then the region after a muted dot and a pin when there is
                // one. The company yields to the region down to half the line, then both cut.
                Row {
                    id: place
                    readonly property bool hasRegion: card.model.region.length > 0
                    readonly property real regionRoom: width - company.width - dot.width - pin.width - 3 * spacing
                    width: parent.width
                    spacing: 4
                    Text {
                        id: company
                        objectName: "chat.job-card-company"
                        width: Math.min(implicitWidth, place.hasRegion
                            ? Math.max(place.width / 2, place.width - region.implicitWidth - dot.width - pin.width - 3 * place.spacing)
                            : place.width)
                        text: card.cardData.company || ""
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        elide: Text.ElideRight
                        font: Theme.captionFont
                        color: Theme.textSecondary
                    }
                    Text {
                        id: dot
                        objectName: "chat.job-card-dot"
                        visible: place.hasRegion
                        text: "·"
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        font: Theme.captionFont
                        color: Theme.textMuted
                    }
                    SymbolImage {
                        id: pin
                        objectName: "chat.job-card-pin"
                        visible: place.hasRegion
                        anchors.verticalCenter: company.verticalCenter
                        name: "mappin.and.ellipse"
                        size: 11
                        color: Theme.textSecondary
                    }
                    Text {
                        id: region
                        objectName: "chat.job-card-region"
                        visible: place.hasRegion
                        width: Math.max(0, Math.min(implicitWidth, place.regionRoom))
                        text: card.model.region
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        elide: Text.ElideRight
                        font: Theme.captionFont
                        color: Theme.textSecondary
                    }
                }
            }
            PlainButton {
                id: posting
                objectName: "chat.job-card-open-posting"
                anchors.right: parent.right
                visible: card.model.canOpenPosting
                width: 26
                height: 26
                text: qsTr("Open original posting")
                onClicked: card.model.openPosting()
                background: Rectangle {
                    radius: 4
                    color: posting.hovered ? Theme.bgSurface : "transparent"
                    border.color: Theme.borderDefault
                }
                SymbolImage {
                    anchors.centerIn: parent
                    name: "arrow.up.right.square"
                    size: 13
                }
                PlainToolTip {
                    visible: posting.hovered
                    text: qsTr("Open on %1").arg(card.model.postingHost)
                }
            }
        }
        Text {
            objectName: "chat.job-card-snippet"
            width: parent.width
            visible: text.length > 0
            text: card.model.snippet
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: Theme.captionFont
            color: Theme.textSecondary
        }
        // The chips give way, cut short, so the fit stays inside the card.
        Row {
            width: parent.width
            visible: card.model.chips.length > 0 || card.model.fitLabel.length > 0
            Text {
                objectName: "chat.job-card-chips"
                width: Math.max(0, Math.min(Math.ceil(implicitWidth), parent.width - fit.implicitWidth))
                elide: Text.ElideRight
                maximumLineCount: 1
                text: card.model.chips.join(" · ") + (card.model.chips.length > 0 && card.model.fitLabel.length > 0 ? " · " : "")
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.font(11)
                color: Theme.textMuted
            }
            Text {
                id: fit
                objectName: "chat.job-card-fit"
                text: card.model.fitLabel
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.font(11)
                color: Theme.agentAccent
            }
        }
    }
}

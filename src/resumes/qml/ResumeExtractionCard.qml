import QtQuick
import Pellora

// What the service read out of the resume, warning in place where a part the scoring
// depends on came out empty.
InsightCard {
    id: card

    required property var extraction

    // Hues of the platform's named colours, one per section.
    readonly property color blue: "#0A84FF"
    readonly property color orange: "#FF9F0A"
    readonly property color purple: "#BF5AF2"
    readonly property color cyan: "#64D2FF"
    readonly property color teal: "#40C8E0"
    readonly property color indigo: "#5E5CE6"

    objectName: "resume.insights.extraction"
    title: qsTr("What Haiku Extracted")
    icon: "text.magnifyingglass"

    ExtractionSection {
        visible: card.extraction.education.length > 0
        width: parent.width
        title: qsTr("Education")
        icon: "graduationcap.fill"
        iconColor: card.blue
        Repeater {
            model: card.extraction.education
            // Every line wraps within the section: a long degree or school takes more lines,
            // never more width.
            delegate: Row {
                required property var modelData
                width: parent ? parent.width : 0
                spacing: 10
                Rectangle {
                    id: bar
                    width: 3
                    height: 36
                    radius: 2
                    color: Theme.withOpacity(card.blue, 0.4)
                }
                Column {
                    width: parent.width - bar.width - parent.spacing
                    spacing: 2
                    Text {
                        width: parent.width
                        text: modelData.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Theme.bodyFont.family
                        font.pixelSize: Theme.bodyFont.pixelSize
                        font.weight: Font.Medium
                        color: Theme.textPrimary
                    }
                    Row {
                        width: parent.width
                        spacing: 6
                        Text {
                            width: Math.max(0, Math.min(implicitWidth, parent.width
                                                        - (year.visible ? year.width + parent.spacing : 0)))
                            text: modelData.school
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.captionFont
                            color: Theme.textSecondary
                        }
                        Text {
                            id: year
                            visible: modelData.year.length > 0
                            text: modelData.year
                            textFormat: Text.PlainText
                            font: Theme.captionFont
                            color: Theme.textSecondary
                        }
                    }
                }
            }
        }
    }
    ExtractionSection {
        width: parent.width
        title: qsTr("Experience")
        icon: "briefcase.fill"
        iconColor: card.orange
        Repeater {
            model: card.extraction.experience
            delegate: Column {
                required property var modelData
                width: parent ? parent.width : 0
                spacing: 2
                Text {
                    width: parent.width
                    text: modelData.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.bodyFont.family
                    font.pixelSize: Theme.bodyFont.pixelSize
                    font.weight: Font.Medium
                    color: Theme.textPrimary
                }
                Text {
                    width: parent.width
                    text: modelData.company
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
            }
        }
        MissingItem {
            visible: card.extraction.experience.length === 0
            width: parent.width
            text: qsTr("No experience extracted. This hurts your match scores significantly.")
        }
        Row {
            spacing: 6
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: "calendar"
                size: 11
                color: Theme.textSecondary
            }
            Text {
                text: card.extraction.yearsText
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
            }
        }
    }
    ExtractionSection {
        width: parent.width
        title: qsTr("Skills")
        icon: "hammer.fill"
        iconColor: card.purple
        TagCloud {
            visible: card.extraction.skills.length > 0
            width: parent.width
            tags: card.extraction.skills
            color: card.purple
        }
        MissingItem {
            visible: card.extraction.skills.length === 0
            width: parent.width
            text: qsTr("No skills extracted. This is why Required Skills scores are 0.")
        }
        Column {
            visible: card.extraction.tools.length > 0
            width: parent.width
            spacing: 4
            Text {
                text: qsTr("Tools")
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: Theme.textMuted
            }
            TagCloud {
                width: parent.width
                tags: card.extraction.tools
                color: card.cyan
            }
        }
    }
    Row {
        width: parent.width
        spacing: 12
        MetaBadge {
            width: (parent.width - 12) / 2
            label: qsTr("Seniority")
            icon: "person.fill.badge.plus"
            tint: card.teal
            value: card.extraction.seniority
        }
        MetaBadge {
            width: (parent.width - 12) / 2
            label: qsTr("Industries")
            icon: "building.2.fill"
            tint: card.indigo
            value: card.extraction.industries
        }
    }
}

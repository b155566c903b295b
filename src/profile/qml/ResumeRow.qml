import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// One stored resume: its label (with the "Default" badge), state, file and upload time;
// replace, set default and delete; and for the parsed default resume the way into its
// analysis.
Rectangle {
    id: row

    required property var rowData
    property bool busy: false

    signal replaceRequested(string label)
    signal setDefaultRequested(var id)
    signal deleteRequested(var id)
    signal analysisRequested()

    objectName: "resume.row." + rowData.id
    // What a screen reader names the row's buttons by: each says which resume it acts on.
    readonly property string shownLabel: rowData.label.length > 0 ? rowData.label : qsTr("Resume")
    implicitHeight: content.height + 32
    radius: 8
    color: Theme.bgElevated

    Column {
        id: content
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 8

        // The texts and the actions side by side; where the actions would leave the texts
        // too little room (a narrow pane), the actions go on a line of their own below,
        // still at the trailing edge.
        Item {
            id: head
            // The room the texts have beside the actions, and what they would want there:
            // their own width, up to a width at which a label and its caption read well.
            readonly property real besideWidth: width - icon.width - 16 - actions.width
            readonly property real wantedWidth: Math.min(160, Math.max(
                labelText.implicitWidth + (badge.visible ? badge.width + 6 : 0),
                (processing.visible ? processing.implicitWidth + details.spacing : 0)
                + (fileName.visible ? fileName.implicitWidth + details.spacing : 0) + uploaded.implicitWidth))
            readonly property bool stacked: besideWidth < wantedWidth

            width: parent.width
            height: stacked ? texts.height + 8 + actions.height : Math.max(texts.height, actions.height)

            SymbolImage {
                id: icon
                objectName: "resume.icon"
                y: ((head.stacked ? texts.height : head.height) - height) / 2
                name: "doc.text.fill"
                size: 20
                color: row.rowData.isDefault ? Theme.accent : Theme.textMuted
            }
            Column {
                id: texts
                x: icon.width + 8
                y: head.stacked ? 0 : (head.height - height) / 2
                width: Math.max(0, (head.stacked ? head.width : head.width - actions.width - 8) - x)
                spacing: 3
                Row {
                    spacing: 6
                    width: parent.width
                    Text {
                        id: labelText
                        objectName: "resume.row-label"
                        text: row.shownLabel
                        textFormat: Text.PlainText
                        font: Theme.headlineFont
                        color: Theme.textPrimary
                        elide: Text.ElideRight
                        width: Math.max(0, Math.min(implicitWidth, parent.width - (badge.visible ? badge.width + 6 : 0)))
                    }
                    Rectangle {
                        id: badge
                        objectName: "resume.default-badge"
                        visible: row.rowData.isDefault
                        anchors.verticalCenter: parent.verticalCenter
                        width: badgeText.implicitWidth + 12
                        height: badgeText.implicitHeight + 4
                        radius: height / 2
                        color: Theme.withOpacity(Theme.accent, 0.12)
                        Text {
                            id: badgeText
                            anchors.centerIn: parent
                            text: qsTr("Default")
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 10
                            font.weight: Font.DemiBold
                            color: Theme.accent
                        }
                    }
                }
                Row {
                    id: details
                    spacing: 8
                    width: parent.width
                    Text {
                        id: processing
                        objectName: "resume.processing"
                        visible: !row.rowData.isParsed
                        text: qsTr("Processing…")
                        textFormat: Text.PlainText
                        font: Theme.captionFont
                        color: Theme.warning
                    }
                    Text {
                        id: fileName
                        objectName: "resume.file-name"
                        visible: row.rowData.fileName.length > 0
                        width: Math.min(implicitWidth, parent.width * 0.6)
                        text: row.rowData.fileName
                        textFormat: Text.PlainText
                        font: Theme.captionFont
                        color: Theme.textMuted
                        elide: Text.ElideMiddle
                    }
                    Text {
                        id: uploaded
                        objectName: "resume.uploaded"
                        // What the line has left, so a narrow pane ends the date before the buttons.
                        width: Math.max(0, Math.min(implicitWidth, details.width
                                                    - (processing.visible ? processing.width + details.spacing : 0)
                                                    - (fileName.visible ? fileName.width + details.spacing : 0)))
                        text: row.rowData.uploadedText
                        textFormat: Text.PlainText
                        font: Theme.captionFont
                        color: Theme.textMuted
                        elide: Text.ElideRight
                    }
                }
            }
            Row {
                id: actions
                x: head.width - width
                y: head.stacked ? texts.height + 8 : (head.height - height) / 2
                spacing: 8
                enabled: !row.busy
                ResumeButton {
                    objectName: "resume.replace"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Replace")
                    Accessible.name: qsTr("Replace %1").arg(row.shownLabel)
                    onClicked: row.replaceRequested(row.rowData.label)
                }
                ResumeButton {
                    objectName: "resume.set-default"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !row.rowData.isDefault
                    look: "plain"
                    labelFont: Theme.captionFont
                    text: qsTr("Set Default")
                    Accessible.name: qsTr("Set %1 as default").arg(row.shownLabel)
                    onClicked: row.setDefaultRequested(row.rowData.id)
                }
                ResumeButton {
                    objectName: "resume.delete"
                    anchors.verticalCenter: parent.verticalCenter
                    look: "plain"
                    tint: Theme.danger
                    labelFont.family: Theme.symbolFontFamily
                    labelFont.pixelSize: 15
                    text: Symbols.glyph("trash")
                    Accessible.name: qsTr("Delete %1").arg(row.shownLabel)
                    onClicked: row.deleteRequested(row.rowData.id)
                }
            }
        }
        // A button, so that Tab reaches it and Space presses it; the ring shows where the keys are.
        AbstractButton {
            id: analysisButton
            objectName: "resume.analysis"
            visible: row.rowData.isDefault && row.rowData.isParsed
            implicitWidth: analysisRow.implicitWidth
            implicitHeight: analysisRow.implicitHeight
            Accessible.role: Accessible.Button
            Accessible.name: analysisText.text
            onClicked: row.analysisRequested()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            leftInset: -4
            rightInset: -4
            topInset: -2
            bottomInset: -2
            background: Rectangle {
                visible: analysisButton.visualFocus
                radius: 4
                color: "transparent"
                border.width: 2
                border.color: Theme.keyboardFocus
            }
            contentItem: Row {
                id: analysisRow
                spacing: 4
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "brain"
                    size: 12
                    color: Theme.accent
                }
                Text {
                    id: analysisText
                    text: qsTr("Resume Analysis →")
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.accent
                }
            }
        }
    }
}

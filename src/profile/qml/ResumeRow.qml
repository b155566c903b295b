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
    implicitHeight: content.height + 32
    radius: 8
    color: Theme.bgElevated

    Column {
        id: content
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 8

        Item {
            width: parent.width
            height: Math.max(texts.height, actions.height)

            SymbolImage {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                name: "doc.text.fill"
                size: 20
                color: row.rowData.isDefault ? Theme.accent : Theme.textMuted
            }
            Column {
                id: texts
                anchors.left: icon.right
                anchors.leftMargin: 8
                anchors.right: actions.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                Row {
                    spacing: 6
                    width: parent.width
                    Text {
                        text: row.rowData.label.length > 0 ? row.rowData.label : qsTr("Resume")
                        textFormat: Text.PlainText
                        font: Theme.headlineFont
                        color: Theme.textPrimary
                        elide: Text.ElideRight
                        width: Math.min(implicitWidth, parent.width - (badge.visible ? badge.width + 6 : 0))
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
                        visible: row.rowData.fileName.length > 0
                        width: Math.min(implicitWidth, parent.width * 0.6)
                        text: row.rowData.fileName
                        textFormat: Text.PlainText
                        font: Theme.captionFont
                        color: Theme.textMuted
                        elide: Text.ElideMiddle
                    }
                    Text {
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
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                enabled: !row.busy
                ResumeButton {
                    objectName: "resume.replace"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Replace")
                    onClicked: row.replaceRequested(row.rowData.label)
                }
                ResumeButton {
                    objectName: "resume.set-default"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !row.rowData.isDefault
                    look: "plain"
                    labelFont: Theme.captionFont
                    text: qsTr("Set Default")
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
                    Accessible.name: qsTr("Delete resume")
                    onClicked: row.deleteRequested(row.rowData.id)
                }
            }
        }
        Item {
            objectName: "resume.analysis"
            visible: row.rowData.isDefault && row.rowData.isParsed
            width: analysisRow.implicitWidth
            height: analysisRow.implicitHeight
            Accessible.role: Accessible.Button
            Accessible.name: analysisText.text
            Accessible.onPressAction: row.analysisRequested()
            Row {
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
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: row.analysisRequested()
            }
        }
    }
}

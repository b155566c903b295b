import QtQuick
import QtQuick.Layouts
import Pellora

// The command-centre step's drawing: three incoming sample jobs, the first selected, beside
// the detail of that job. Constant: it reads no account data and takes no input.
RowLayout {
    objectName: "tutorial-command-center"
    spacing: 10

    ColumnLayout {
        Layout.preferredWidth: 215
        Layout.maximumWidth: 215
        Layout.alignment: Qt.AlignVCenter
        spacing: 6
        Repeater {
            model: [
                { logo: TutorialBrand.paylark, role: qsTr("Product Manager"), company: "Paylark", tag: qsTr("Fintech"), tagColor: "635BFF", selected: true },
                { logo: TutorialBrand.brushloft, role: qsTr("Product Lead"), company: "Brushloft", tag: qsTr("Design"), tagColor: "0FA958", selected: false },
                { logo: TutorialBrand.mindarbor, role: qsTr("Growth PM"), company: "Mindarbor", tag: qsTr("AI Tools"), tagColor: "F5A623", selected: false }
            ]
            delegate: Rectangle {
                id: row
                required property var modelData
                readonly property color tagColor: Theme.colorFromHex(modelData.tagColor)
                Layout.fillWidth: true
                implicitHeight: rowContent.implicitHeight + 16
                radius: 4
                color: modelData.selected ? Theme.withOpacity(Theme.accent, 0.16) : Theme.bgElevated
                border.width: 1
                border.color: modelData.selected ? Theme.withOpacity(Theme.accent, 0.55) : Theme.borderSubtle

                RowLayout {
                    id: rowContent
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 8
                    TutorialBrandLogoView { assetName: row.modelData.logo; size: 28 }
                    ColumnLayout {
                        spacing: 1
                        Text {
                            text: row.modelData.role
                            textFormat: Text.PlainText
                            font: Theme.font(11, Font.DemiBold)
                            color: Theme.textPrimary
                        }
                        Text {
                            text: row.modelData.company
                            textFormat: Text.PlainText
                            font: Theme.font(10)
                            color: Theme.textMuted
                        }
                    }
                    Item { Layout.fillWidth: true }
                    TutorialPill {
                        text: row.modelData.tag
                        font: Theme.font(8, Font.Bold)
                        tint: row.tagColor
                        fillOpacity: 0.14
                        horizontalInset: 5
                        verticalInset: 2
                    }
                }
            }
        }
    }

    Rectangle {
        Layout.preferredWidth: 250
        Layout.alignment: Qt.AlignVCenter
        implicitHeight: detail.implicitHeight + 24
        radius: 8
        color: Theme.bgElevated

        ColumnLayout {
            id: detail
            anchors.fill: parent
            anchors.margins: 12
            spacing: 7
            RowLayout {
                spacing: 8
                TutorialBrandLogoView { assetName: TutorialBrand.paylark; size: 26 }
                Text {
                    text: qsTr("Product Manager")
                    textFormat: Text.PlainText
                    font: Theme.font(15, Font.Bold)
                    color: Theme.textPrimary
                }
            }
            Text {
                text: qsTr("Paylark · San Francisco · Hybrid")
                textFormat: Text.PlainText
                font: Theme.font(11, Font.Medium)
                color: Theme.textSecondary
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderDefault }
            Text {
                Layout.fillWidth: true
                text: qsTr("Lead products that make internet commerce simpler for ambitious teams.")
                textFormat: Text.PlainText
                font: Theme.font(11)
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
            }
            TutorialPill {
                symbol: "sparkles"
                text: qsTr("Strong match")
                tint: Theme.success
                horizontalInset: 8
                verticalInset: 4
            }
        }
    }
}

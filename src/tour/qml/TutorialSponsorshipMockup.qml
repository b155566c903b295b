import QtQuick
import QtQuick.Layouts
import Pellora

// The sponsorship step's drawing: the evidence card that quotes a posting's own sentence,
// and the note that nothing shows when a posting says nothing. Constant, 440 wide.
ColumnLayout {
    objectName: "tutorial-sponsorship"
    width: 440
    implicitWidth: 440
    spacing: 10

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: evidence.implicitHeight + 22
        radius: 4
        color: Theme.withOpacity(Theme.success, 0.08)
        border.width: 1
        border.color: Theme.withOpacity(Theme.success, 0.3)

        ColumnLayout {
            id: evidence
            anchors.fill: parent
            anchors.margins: 11
            spacing: 8
            TutorialLabel {
                symbol: "checkmark.shield.fill"
                text: qsTr("Visa sponsorship — stated in this posting")
                font: Theme.font(12, Font.DemiBold)
                color: Theme.success
                spacing: 7
            }
            RowLayout {
                objectName: "tutorial-sponsorship-quote"
                Layout.fillWidth: true
                spacing: 8
                Rectangle {
                    Layout.fillHeight: true
                    implicitWidth: 3
                    radius: 1.5
                    color: Theme.success
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("“We are able to sponsor visas for this role.”")
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        font.italic: true
                        color: Theme.textPrimary
                        wrapMode: Text.WordWrap
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Quoted verbatim from the job description — never paraphrased.")
                        textFormat: Text.PlainText
                        font: Theme.font(10)
                        color: Theme.textMuted
                        wrapMode: Text.WordWrap
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "tutorial-sponsorship-silent"
        Layout.fillWidth: true
        implicitHeight: silent.implicitHeight + 20
        radius: 4
        color: Theme.bgElevated

        RowLayout {
            id: silent
            anchors.fill: parent
            anchors.margins: 10
            spacing: 8
            SymbolImage { name: "eye.slash"; size: 12; color: Theme.textMuted }
            Text {
                Layout.fillWidth: true
                text: qsTr("No explicit mention in the posting? Pellora stays silent instead of guessing.")
                textFormat: Text.PlainText
                font: Theme.font(11)
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
            }
        }
    }
}

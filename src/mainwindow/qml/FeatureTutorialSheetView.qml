import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The feature-tour sheet: the invitation to the new tour, or the tour itself. Only its own
// buttons close it.
Rectangle {
    id: sheet

    // "invitation" or "whatsNew".
    property string kind

    signal start()
    signal dismiss()
    signal replayFinished()

    objectName: "mainwindow.feature-tutorial-" + kind
    implicitWidth: kind === "whatsNew" ? 760 : 440
    implicitHeight: kind === "whatsNew" ? 680 : content.implicitHeight + 48
    radius: 12
    color: Theme.bgContent
    border.color: Theme.borderDefault

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 24
        spacing: 12
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: sheet.kind === "whatsNew" ? qsTr("What’s new in Pellora") : qsTr("Take the new tour")
            font: Theme.titleFont
            color: Theme.textPrimary
            wrapMode: Text.WordWrap
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: sheet.kind === "whatsNew"
                  ? qsTr("Triage with %1, search commands with %2 and open the co-pilot with %3.")
                        .arg(ShortcutCatalog.triageKeysText).arg(ShortcutCatalog.keysText("command-palette"))
                        .arg(ShortcutCatalog.keysText("copilot"))
                  : qsTr("See what changed in a short walk through the main window.")
            font: Theme.bodyFont
            color: Theme.textSecondary
            wrapMode: Text.WordWrap
        }
        Item { Layout.fillHeight: sheet.kind === "whatsNew" }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            CardButton {
                objectName: "mainwindow.feature-tutorial-dismiss"
                visible: sheet.kind === "invitation"
                text: qsTr("Not now")
                onClicked: sheet.dismiss()
            }
            CardButton {
                objectName: "mainwindow.feature-tutorial-start"
                text: sheet.kind === "invitation" ? qsTr("Start tour") : qsTr("Done")
                textColor: "white"
                fill: Theme.accent
                outline: "transparent"
                onClicked: sheet.kind === "invitation" ? sheet.start() : sheet.replayFinished()
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// A miniature of the main window's sidebar for the workspace drawing: four sections with
// the real sections' titles and symbols (SidebarSectionCatalog), no counts, in a fixed
// 165 by 205 frame.
Rectangle {
    readonly property var metrics: Theme.tutorialSidebar

    objectName: "tutorial-sidebar"
    implicitWidth: metrics.width
    implicitHeight: metrics.height
    width: metrics.width
    height: metrics.height
    radius: 8
    color: Theme.bgSidebar
    border.width: 1
    border.color: Theme.borderSubtle
    clip: true
    Accessible.role: Accessible.Grouping

    ColumnLayout {
        id: stack
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: parent.metrics.contentPadding
        spacing: parent.metrics.stackSpacing

        Repeater {
            model: [
                { header: qsTr("INBOX"), items: ["newJobs"] },
                { header: qsTr("PIPELINE"), items: ["checkLater", "applied"] },
                { header: qsTr("ARCHIVE"), items: ["notInterested"] }
            ]
            delegate: ColumnLayout {
                id: group
                required property var modelData
                readonly property var metrics: Theme.tutorialSidebar
                Layout.fillWidth: true
                spacing: metrics.stackSpacing
                Text {
                    Layout.topMargin: group.metrics.sectionTopPadding
                    text: group.modelData.header
                    textFormat: Text.PlainText
                    font: Theme.font(group.metrics.headerFontSize)
                    color: Theme.textMuted
                }
                Repeater {
                    model: group.modelData.items
                    delegate: RowLayout {
                        required property string modelData
                        Layout.fillWidth: true
                        Layout.topMargin: group.metrics.rowVerticalPadding
                        Layout.bottomMargin: group.metrics.rowVerticalPadding
                        Layout.leftMargin: group.metrics.rowHorizontalPadding
                        Layout.rightMargin: group.metrics.rowHorizontalPadding
                        spacing: group.metrics.rowSpacing
                        SymbolImage {
                            Layout.preferredWidth: group.metrics.iconWidth
                            name: SidebarSectionCatalog.iconName(parent.modelData)
                            size: group.metrics.iconSize
                            color: Theme.textSecondary
                        }
                        Text {
                            Layout.fillWidth: true
                            text: SidebarSectionCatalog.title(parent.modelData)
                            textFormat: Text.PlainText
                            font: Theme.font(group.metrics.itemFontSize)
                            color: Theme.textPrimary
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
            }
        }
    }
}

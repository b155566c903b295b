import QtQuick
import QtQuick.Layouts
import Pellora

// The filters step's drawing: three active filter chips over the control room that gathers
// roles, location, job details and alerts. Constant: it never shows the user's own filters.
ColumnLayout {
    objectName: "tutorial-filters"
    spacing: 10

    Row {
        Layout.alignment: Qt.AlignHCenter
        spacing: 7
        TutorialPill { symbol: "line.3.horizontal.decrease"; text: qsTr("Product"); tint: Theme.accent }
        TutorialPill { symbol: "globe.americas.fill"; text: qsTr("United States"); tint: TutorialBrand.systemPurple }
        TutorialPill { symbol: "building.2.fill"; text: qsTr("Hybrid"); tint: Theme.success }
    }

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 390
        implicitHeight: panel.implicitHeight + 22
        radius: 8
        color: Theme.bgElevated
        border.width: 1
        border.color: Theme.borderDefault

        ColumnLayout {
            id: panel
            anchors.fill: parent
            anchors.margins: 11
            spacing: 9
            RowLayout {
                spacing: 8
                SymbolImage { name: "slider.horizontal.3"; size: 12; color: Theme.accent }
                Text {
                    text: qsTr("Filters")
                    textFormat: Text.PlainText
                    font: Theme.font(12, Font.Bold)
                    color: Theme.textPrimary
                }
                Item { Layout.fillWidth: true }
                TutorialPill {
                    text: qsTr("2 active")
                    font: Theme.font(10, Font.DemiBold)
                    tint: Theme.accent
                    horizontalInset: 7
                    verticalInset: 3
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderDefault }
            Repeater {
                model: [
                    { symbol: "briefcase.fill", tint: Theme.accent, title: qsTr("Roles"), value: qsTr("Product") },
                    { symbol: "location.fill", tint: TutorialBrand.systemPurple, title: qsTr("Location"), value: qsTr("United States") },
                    { symbol: "doc.text.fill", tint: Theme.success, title: qsTr("Job details"), value: qsTr("Full-time · Hybrid") },
                    { symbol: "bell.badge.fill", tint: Theme.warning, title: qsTr("Alerts"), value: qsTr("Real-time") }
                ]
                delegate: RowLayout {
                    required property var modelData
                    spacing: 8
                    SymbolImage {
                        Layout.preferredWidth: 16
                        name: parent.modelData.symbol
                        size: 10
                        color: parent.modelData.tint
                    }
                    Text {
                        text: parent.modelData.title
                        textFormat: Text.PlainText
                        font: Theme.font(11, Font.Medium)
                        color: Theme.textPrimary
                    }
                    Item { Layout.fillWidth: true }
                    Text {
                        text: parent.modelData.value
                        textFormat: Text.PlainText
                        font: Theme.font(11, Font.Medium)
                        color: Theme.textMuted
                    }
                }
            }
        }
    }
}

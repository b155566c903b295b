import QtQuick
import QtQuick.Layouts
import Pellora

// What the company list shows when it has nothing: no match for a search, or no
// suggestions at all.
Rectangle {
    id: empty

    property bool isSearching: false

    implicitHeight: column.implicitHeight + 56
    radius: 8
    color: Theme.withOpacity(Theme.bgElevated, 0.35)

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: parent.width - 24
        spacing: 8
        SymbolImage {
            Layout.alignment: Qt.AlignHCenter
            name: empty.isSearching ? "magnifyingglass" : "building.2"
            size: 22
            color: Theme.textMuted
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: empty.isSearching ? qsTr("No matching companies") : qsTr("No suggestions yet")
            textFormat: Text.PlainText
            font: Theme.font(13, Font.DemiBold)
            color: Theme.textPrimary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: empty.isSearching ? qsTr("Try a different company name.")
                                    : qsTr("You can keep going and refine favorites later.")
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textSecondary
        }
    }
}

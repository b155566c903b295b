import QtQuick
import QtQuick.Layouts
import Pellora

// One line of the bridge's readiness panel: a tinted icon tile, a title over a detail, and
// a check while what the row names is really set up.
Rectangle {
    id: row

    property string icon
    property string title
    property string detail
    property color tint: Theme.accent
    property bool ready: true

    implicitHeight: line.implicitHeight + 24
    radius: 10
    color: Theme.withOpacity(Theme.bgElevated, 0.72)
    Accessible.role: Accessible.StaticText
    Accessible.name: title + ", " + detail

    RowLayout {
        id: line
        x: 12
        y: 12
        width: row.width - 24
        spacing: 12
        Rectangle {
            implicitWidth: 34
            implicitHeight: 34
            radius: 8
            color: Theme.withOpacity(row.tint, 0.12)
            SymbolImage { anchors.centerIn: parent; name: row.icon; size: 14; color: row.tint }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "title"
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.font(14, Font.DemiBold)
                color: Theme.textPrimary
            }
            Text {
                objectName: "detail"
                Layout.fillWidth: true
                text: row.detail
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.captionFont
                color: Theme.textMuted
            }
        }
        SymbolImage {
            objectName: "check"
            visible: row.ready
            name: "checkmark.circle.fill"
            size: 14
            color: Theme.success
        }
    }
}

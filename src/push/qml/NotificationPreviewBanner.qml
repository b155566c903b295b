import QtQuick
import QtQuick.Layouts
import Pellora

// A notification as the desktop would show it, drawn inside the application as a preview
// for the notification settings. No behaviour of its own; the host animates it in.
Item {
    id: banner

    property string title
    property string subtitle
    // Already formatted by the caller, e.g. "2m ago".
    property string timestamp
    property bool showStar: false

    implicitWidth: 360
    implicitHeight: row.implicitHeight + 24

    SoftShadow {
        anchors.fill: background
        color: Qt.rgba(0, 0, 0, 0.25)
        blur: 8
        offsetY: 4
        cornerRadius: background.radius
    }

    Rectangle {
        id: background
        anchors.fill: parent
        radius: 14
        color: Theme.bgElevated
        border.width: 1
        border.color: Theme.borderDefault
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 10

        AppIcon {
            size: 32
            radius: 7
            Layout.alignment: Qt.AlignVCenter
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            RowLayout {
                Layout.fillWidth: true
                spacing: 0

                Text {
                    objectName: "bannerTitle"
                    text: banner.title
                    textFormat: Text.PlainText
                    color: "white"
                    font: Theme.font(13, Font.DemiBold)
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    Layout.fillWidth: implicitWidth > row.width / 2
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    Layout.alignment: Qt.AlignBaseline
                }
                SymbolImage {
                    objectName: "bannerStar"
                    visible: banner.showStar
                    name: "star.fill"
                    size: 9
                    color: "#FFD60A"
                    Layout.leftMargin: 4
                    Layout.alignment: Qt.AlignVCenter
                }
                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 4
                }
                Text {
                    objectName: "bannerTimestamp"
                    text: banner.timestamp
                    textFormat: Text.PlainText
                    color: Theme.textMuted
                    font: Theme.font(11)
                    Layout.alignment: Qt.AlignBaseline
                }
            }

            Text {
                objectName: "bannerSubtitle"
                text: banner.subtitle
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font: Theme.font(13)
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
    }
}

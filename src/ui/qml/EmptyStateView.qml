import QtQuick
import Pellora
import QtQuick.Layouts
import QtQuick.Shapes
import QtQuick.Templates as T

// The card a list or detail column shows when it has nothing to show: an icon badge, a
// title, an optional line, optional checked highlights and up to two actions. It fills the
// space it is given and centres the card (at most 520 wide) in it.
Item {
    id: view

    property string icon
    property string title
    property string subtitle
    property var highlights: []
    property string primaryActionTitle
    property string primaryActionIcon: "arrow.clockwise"
    property string secondaryActionTitle
    property string secondaryActionIcon: "xmark"

    signal primaryAction()
    signal secondaryAction()

    implicitWidth: card.implicitWidth + 48
    implicitHeight: card.implicitHeight + 48

    Rectangle {
        id: card
        objectName: "card"
        anchors.centerIn: parent
        width: view.width > 0 ? Math.max(0, Math.min(520, view.width - 48)) : implicitWidth
        implicitWidth: Math.min(520, content.implicitWidth + 64)
        implicitHeight: content.implicitHeight + 64
        height: implicitHeight
        radius: 12
        color: Theme.bgContent
        border.color: Theme.borderDefault
        border.width: 1

        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 32
            spacing: 16

            Item {
                objectName: "badge"
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 66
                implicitHeight: 66
                Shape {
                    anchors.fill: parent
                    ShapePath {
                        strokeColor: "transparent"
                        fillGradient: LinearGradient {
                            x1: 0; y1: 0; x2: 66; y2: 66
                            GradientStop { position: 0; color: Theme.withOpacity(Theme.accent, 0.35) }
                            GradientStop { position: 1; color: Theme.withOpacity(Theme.bgSurface, 0.6) }
                        }
                        PathAngleArc { centerX: 33; centerY: 33; radiusX: 33; radiusY: 33; startAngle: 0; sweepAngle: 360 }
                    }
                }
                SymbolImage {
                    anchors.centerIn: parent
                    name: view.icon
                    size: 28
                    color: Theme.textPrimary
                }
            }

            Text {
                objectName: "title"
                text: view.title
                textFormat: Text.PlainText
                font: Theme.font(20, Font.DemiBold)
                color: Theme.textPrimary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }

            Text {
                objectName: "subtitle"
                visible: view.subtitle.length > 0
                text: view.subtitle
                textFormat: Text.PlainText
                font: Theme.bodyFont
                color: Theme.textSecondary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }

            ColumnLayout {
                objectName: "highlights"
                visible: view.highlights.length > 0
                spacing: 4
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 360
                Layout.fillWidth: true

                Repeater {
                    model: view.highlights
                    RowLayout {
                        required property string modelData
                        spacing: 8
                        Layout.fillWidth: true
                        SymbolImage { name: "checkmark.circle.fill"; size: 11; color: Theme.accent }
                        Text {
                            text: parent.modelData
                            textFormat: Text.PlainText
                            font: Theme.captionFont
                            color: Theme.textSecondary
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                    }
                }
            }

            RowLayout {
                objectName: "actions"
                visible: view.primaryActionTitle.length > 0 || view.secondaryActionTitle.length > 0
                spacing: 8
                Layout.alignment: Qt.AlignHCenter

                EmptyStateButton {
                    objectName: "primaryButton"
                    visible: view.primaryActionTitle.length > 0
                    text: view.primaryActionTitle
                    icon.name: view.primaryActionIcon
                    primary: true
                    onClicked: view.primaryAction()
                }
                EmptyStateButton {
                    objectName: "secondaryButton"
                    visible: view.secondaryActionTitle.length > 0
                    text: view.secondaryActionTitle
                    icon.name: view.secondaryActionIcon
                    primary: false
                    onClicked: view.secondaryAction()
                }
            }
        }
    }
}

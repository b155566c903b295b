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

    // The highlights on screen: replaced only when the texts differ, so an owner that hands
    // over an equal new list (a re-evaluated binding) leaves the rows alone.
    property var shownHighlights: []
    onHighlightsChanged: syncHighlights()
    Component.onCompleted: syncHighlights()
    function syncHighlights() {
        const next = highlights ? Array.from(highlights, String) : []
        if (JSON.stringify(next) !== JSON.stringify(shownHighlights))
            shownHighlights = next
    }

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
                Accessible.role: Accessible.Heading
                Accessible.name: text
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
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                textFormat: Text.PlainText
                font: Theme.bodyFont
                color: Theme.textSecondary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }

            // The highlights sit in a plain column of fixed-width rows, not in a layout of
            // their own: rows made or dropped by the Repeater never take part in a layout pass
            // that is already arranging the card (a dropped row was once read there after it
            // was destroyed). The rows are rebuilt only when the texts change.
            Item {
                objectName: "highlights"
                visible: view.shownHighlights.length > 0
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 360
                Layout.fillWidth: true
                implicitWidth: 360
                implicitHeight: highlightRows.height

                Column {
                    id: highlightRows
                    width: parent.width
                    spacing: 4
                    Repeater {
                        model: view.shownHighlights
                        Item {
                            required property string modelData
                            width: highlightRows.width
                            height: Math.max(check.height, line.implicitHeight)
                            SymbolImage {
                                id: check
                                anchors.verticalCenter: parent.verticalCenter
                                name: "checkmark.circle.fill"
                                size: 11
                                color: Theme.accent
                            }
                            Text {
                                id: line
                                anchors.left: check.right
                                anchors.leftMargin: 8
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                text: parent.modelData
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                textFormat: Text.PlainText
                                font: Theme.captionFont
                                color: Theme.textSecondary
                                maximumLineCount: 1
                                elide: Text.ElideRight
                            }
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

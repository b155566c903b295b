import QtQuick
import QtQuick.Layouts
import Pellora

// The workspace step's drawing: a miniature of the main window's three columns with a
// button that hides and shows the sidebar. The flag lives in this drawing alone. The
// sidebar slides and fades in and out on the standard spring, at once under reduced motion.
ColumnLayout {
    id: drawing

    property bool isSidebarVisible: true
    readonly property real sidebarWidth: Theme.tutorialSidebar.width

    objectName: "tutorial-workspace"
    spacing: 12

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 440
        implicitHeight: panes.implicitHeight + 16
        radius: 8
        color: Theme.bgBase
        border.width: 1
        border.color: Theme.borderSubtle

        RowLayout {
            id: panes
            anchors.fill: parent
            anchors.margins: 8
            spacing: 8

            // The sidebar's slot: its width and the sidebar's opacity follow the flag.
            Item {
                id: sidebarSlot
                Layout.preferredWidth: drawing.isSidebarVisible ? drawing.sidebarWidth : 0
                Layout.preferredHeight: sidebar.height
                visible: Layout.preferredWidth > 0
                clip: true
                Behavior on Layout.preferredWidth {
                    enabled: !Theme.prefersReducedMotion
                    NumberAnimation {
                        duration: Theme.standardAnimation.duration
                        easing.type: Theme.standardAnimation.easingType
                        easing.overshoot: Theme.standardAnimation.overshoot
                    }
                }
                TutorialSidebarMockup {
                    id: sidebar
                    anchors.right: parent.right
                    opacity: drawing.isSidebarVisible ? 1 : 0
                    Behavior on opacity {
                        enabled: !Theme.prefersReducedMotion
                        NumberAnimation { duration: Theme.standardAnimation.duration }
                    }
                }
            }

            Rectangle {
                Layout.preferredWidth: 135
                Layout.preferredHeight: 205
                radius: 4
                color: Theme.bgContent
                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 10
                    spacing: 7
                    TutorialLabel {
                        symbol: "magnifyingglass"
                        text: qsTr("Search jobs")
                        font: Theme.font(10, Font.Medium)
                        color: Theme.textMuted
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderDefault }
                    Text {
                        text: qsTr("Product Manager")
                        textFormat: Text.PlainText
                        font: Theme.font(11, Font.DemiBold)
                        color: Theme.textPrimary
                    }
                    Text {
                        text: "Paylark"
                        textFormat: Text.PlainText
                        font: Theme.font(10)
                        color: Theme.textSecondary
                    }
                }
            }

            // The one pane of flexible width: it takes what the sidebar frees.
            Rectangle {
                objectName: "tutorial-workspace-detail"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(205, detail.implicitHeight + 20)
                radius: 4
                color: Theme.bgContent
                ColumnLayout {
                    id: detail
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 10
                    spacing: 7
                    Text {
                        text: qsTr("Product Manager")
                        textFormat: Text.PlainText
                        font: Theme.font(12, Font.Bold)
                        color: Theme.textPrimary
                    }
                    Text {
                        text: qsTr("Paylark · Hybrid")
                        textFormat: Text.PlainText
                        font: Theme.font(10)
                        color: Theme.textSecondary
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderDefault }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Review the role, then use A, S, or D.")
                        textFormat: Text.PlainText
                        font: Theme.font(10)
                        color: Theme.textSecondary
                        wrapMode: Text.WordWrap
                    }
                }
            }
        }
    }

    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: 12
        TutorialLabel {
            objectName: "tutorial-workspace-mode"
            symbol: drawing.isSidebarVisible ? "rectangle.split.3x1" : "rectangle.split.2x1"
            text: drawing.isSidebarVisible ? qsTr("Three columns") : qsTr("Two columns")
            color: Theme.textSecondary
        }
        TourButton {
            id: toggle
            objectName: "tutorial-sidebar-mode-toggle"
            text: drawing.isSidebarVisible ? qsTr("Hide sidebar") : qsTr("Show sidebar")
            focusRadius: 6
            onClicked: drawing.isSidebarVisible = !drawing.isSidebarVisible
            contentItem: Rectangle {
                implicitWidth: toggleLabel.implicitWidth + 20
                implicitHeight: toggleLabel.implicitHeight + 8
                radius: 6
                color: toggle.hovered ? Theme.bgSurface : Theme.bgElevated
                border.width: 1
                border.color: Theme.borderDefault
                Text {
                    id: toggleLabel
                    anchors.centerIn: parent
                    text: toggle.text
                    textFormat: Text.PlainText
                    font: Theme.bodyFont
                    color: Theme.textPrimary
                }
            }
        }
        TutorialLabel {
            symbol: "keyboard"
            text: qsTr("Keyboard shortcuts")
            color: Theme.accent
        }
    }
}

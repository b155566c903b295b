import QtQuick
import QtQuick.Layouts
import Pellora

// The one-time tip that points at the sidebar button. Its host gives it its width: 280 where
// there is room, less in a narrow column, where its explanation wraps onto more lines.
Rectangle {
    id: tip

    signal dismiss()
    // Tab (`forward`) or Shift+Tab pressed on the tip's button: the window puts the keys
    // where the tip stands in its reading order.
    signal tabbedOut(bool forward)
    // Escape pressed on the tip, just before it is dismissed.
    signal dismissedByKey()

    readonly property bool hasKeys: dismissButton.activeFocus

    function takeKeys() {
        dismissButton.forceActiveFocus(Qt.TabFocusReason)
    }

    objectName: "sidebar.coachMark"
    implicitWidth: 280
    implicitHeight: row.implicitHeight + 24
    color: Theme.bgElevated
    radius: 8
    border.color: Theme.borderDefault
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Need more room?")

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 3
            Text {
                textFormat: Text.PlainText
                text: qsTr("Need more room?")
                font: Theme.font(12, Font.DemiBold)
                color: Theme.textPrimary
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: qsTr("Use the toolbar’s sidebar button to switch between two and three columns.")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.font(11)
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
            }
        }
        IconButton {
            id: dismissButton
            objectName: "sidebar.coachMark.dismiss"
            // Reached through takeKeys() from the tip's place in the window's Tab order,
            // right after the button it points at, never where it is laid out.
            activeFocusOnTab: false
            Keys.onTabPressed: (event) => { tip.tabbedOut(true); event.accepted = true }
            Keys.onBacktabPressed: (event) => { tip.tabbedOut(false); event.accepted = true }
            Keys.onEscapePressed: (event) => {
                tip.dismissedByKey()
                tip.dismiss()
                event.accepted = true
            }
            Layout.alignment: Qt.AlignTop
            symbol: "xmark"
            size: 10
            accessibleName: qsTr("Dismiss sidebar tip")
            onClicked: tip.dismiss()
        }
    }
}

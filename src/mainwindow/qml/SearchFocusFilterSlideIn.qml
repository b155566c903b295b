import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The global filters over the search focus workspace: a panel that slides in from the
// trailing edge with what the browse filters select, whether they feed the workspace
// ("Apply"), how they apply right now, and the way into the filter control room. Escape,
// the backdrop and the close button slide it out; the workspace clears its flag once the
// panel has left. Without motion when the system asks for less.
Item {
    id: slideIn

    required property SearchFocusWorkspaceViewModel workspace
    readonly property bool slidIn: workspace.isFilterPanelSlidIn
    readonly property int motion: Theme.prefersReducedMotion ? 0 : 280
    property bool isControlRoomOpen: false

    objectName: "searchFocus.filterSlideIn"
    Keys.onEscapePressed: workspace.closeFilterPanel()
    // As a dialog does, it takes the keys onto its first control as it opens.
    Component.onCompleted: {
        InputModality.giveKeys(applySwitch.enabled ? applySwitch : closeButton)
        workspace.markFilterPanelSlidIn()
    }

    SearchFocusFilterSummary { id: summary }

    Rectangle {
        objectName: "searchFocus.filterPanel.backdrop"
        anchors.fill: parent
        color: "black"
        opacity: slideIn.slidIn ? 0.32 : 0
        Behavior on opacity { enabled: slideIn.motion > 0; NumberAnimation { duration: slideIn.motion } }
        Accessible.ignored: true
        // A press beside the panel closes it, as a press outside a popup closes that: no
        // control of its own, the close button and Escape being the panel's.
        MouseArea {
            anchors.fill: parent
            onPressed: slideIn.workspace.closeFilterPanel()
        }
    }

    Rectangle {
        id: panel
        objectName: "searchFocus.filterPanel"
        width: Math.min(400, slideIn.width)
        height: parent.height
        x: slideIn.width - width + (slideIn.slidIn ? 0 : 440)
        Behavior on x { enabled: slideIn.motion > 0; NumberAnimation { duration: slideIn.motion; easing.type: Easing.OutCubic } }
        color: Theme.bgContent
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Global filters")
        // Clicks on the panel stay on it.
        MouseArea { anchors.fill: parent }

        Rectangle {
            width: 2
            height: parent.height
            color: Theme.withOpacity(Theme.accent, 0.75)
            opacity: slideIn.slidIn ? 1 : 0
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 14
                ColumnLayout {
                    spacing: 3
                    Text {
                        text: qsTr("Global filters")
                        textFormat: Text.PlainText
                        font: Theme.font(17, Font.Bold)
                        color: Theme.textPrimary
                    }
                    ApplyFiltersSwitch {
                        id: applySwitch
                        objectName: "searchFocus.filterPanel.applyToggle"
                        // The panel is modal: Tab goes round its own controls.
                        KeyNavigation.backtab: editButton
                        text: qsTr("Apply")
                        checked: slideIn.workspace.filtersEnabled
                        enabled: slideIn.workspace.composition !== "filtersOnly"
                        Accessible.name: qsTr("Apply")
                        onToggled: {
                            const on = checked
                            checked = Qt.binding(() => slideIn.workspace.filtersEnabled)
                            slideIn.workspace.startSetFiltersEnabled(on)
                        }
                    }
                }
                Item { Layout.fillWidth: true }
                RoundButton {
                    id: closeButton
                    objectName: "searchFocus.filterPanel.close"
                    KeyNavigation.backtab: applySwitch.enabled ? applySwitch : editButton
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 24
                    implicitHeight: 24
                    Accessible.name: qsTr("Close global filters")
                    background: Rectangle {
                        radius: 12
                        color: Theme.bgElevated
                        FocusRing { shown: closeButton.visualFocus; radius: 12 }
                    }
                    contentItem: SymbolImage { name: "xmark"; size: 11; color: Theme.textMuted }
                    onClicked: slideIn.workspace.closeFilterPanel()
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: Theme.borderSubtle }
            ScrollView {
                id: scroller
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
                ColumnLayout {
                    width: scroller.availableWidth
                    spacing: 12
                    SummaryRow { Layout.topMargin: 14; label: qsTr("Roles"); value: summary.roles; objectName: "searchFocus.filterPanel.roles" }
                    SummaryRow { label: qsTr("Location"); value: summary.location; objectName: "searchFocus.filterPanel.location" }
                    SummaryRow { label: qsTr("Job Type"); value: summary.jobType; objectName: "searchFocus.filterPanel.jobType" }
                    SummaryRow { label: qsTr("More"); value: summary.more; objectName: "searchFocus.filterPanel.more" }
                    Button {
                        id: editButton
                        objectName: "searchFocus.filterPanel.edit"
                        KeyNavigation.tab: applySwitch.enabled ? applySwitch : closeButton
                        Layout.fillWidth: true
                        Layout.leftMargin: 14
                        Layout.rightMargin: 14
                        text: qsTr("Edit filters")
                        background: Rectangle {
                            radius: 9
                            color: Theme.accent
                            FocusRing { shown: editButton.visualFocus; radius: 9 }
                        }
                        contentItem: RowLayout {
                            spacing: 7
                            SymbolImage { name: "slider.horizontal.3"; size: 12; color: "white" }
                            Text { Layout.fillWidth: true; text: qsTr("Edit filters"); textFormat: Text.PlainText; font: Theme.font(12, Font.DemiBold); color: "white" }
                            SymbolImage { name: "arrow.up.right"; size: 12; color: "white" }
                        }
                        onClicked: slideIn.isControlRoomOpen = true
                    }
                    Text {
                        objectName: "searchFocus.filterPanel.description"
                        Layout.fillWidth: true
                        Layout.leftMargin: 14
                        Layout.rightMargin: 14
                        Layout.bottomMargin: 14
                        wrapMode: Text.WordWrap
                        textFormat: Text.PlainText
                        font: Theme.font(11)
                        color: Theme.textMuted
                        text: slideIn.workspace.isShowingFallbackFeed
                              ? qsTr("These rules are applied to the fallback feed. Search Focus matching is temporarily unavailable.")
                              : slideIn.workspace.composition === "filtersOnly"
                                ? qsTr("These rules are applied to the current Filters-only feed.")
                                : slideIn.workspace.composition === "focusOnly"
                                  ? qsTr("Saved filters are preserved but not applied to Search Focus results.")
                                  : qsTr("Your saved filters and Search Focuses both contribute results.")
                    }
                }
            }
        }
    }

    // The control room over the panel; the panel stays behind it and shows what was committed.
    Loader {
        objectName: "searchFocus.filterPanel.controlRoom"
        anchors.fill: parent
        active: slideIn.isControlRoomOpen
        sourceComponent: FilterControlRoomView {
            model: FilterControlRoomModel { appState: AppState }
            onDismissed: slideIn.isControlRoomOpen = false
        }
    }

    component SummaryRow: Rectangle {
        id: row
        property string label
        property string value
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        implicitHeight: rowColumn.implicitHeight + 20
        radius: 9
        color: Theme.bgElevated
        border.color: Theme.borderSubtle
        ColumnLayout {
            id: rowColumn
            anchors.fill: parent
            anchors.margins: 10
            spacing: 3
            Text { text: row.label.toUpperCase(); textFormat: Text.PlainText; font: Theme.font(10, Font.Bold); color: Theme.textMuted }
            Text {
                objectName: row.objectName + ".value"
                Layout.fillWidth: true
                text: row.value
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.font(12, Font.DemiBold)
                color: Theme.textPrimary
            }
        }
    }
}

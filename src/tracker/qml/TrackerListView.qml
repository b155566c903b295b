import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Pellora
import Pellora.Core

// The tracker's list column: the tracked jobs of one stage under a search field, or the
// focus queue of follow-ups. Selecting a row hands its job to the host.
Rectangle {
    id: view

    required property TrackerListController controller

    signal jobSelected(var jobId)

    objectName: "tracker.list-view"
    color: Theme.bgContent

    Component.onCompleted: controller.appear()
    Component.onDestruction: controller.disappear()

    Connections {
        target: view.controller
        function onJobSelected(jobId) { view.jobSelected(jobId) }
    }

    // Up and Down move the selection a row, as in the job list, and bring the row into view.
    // Two follow-ups of one job share its selection: the row the keys stand on is kept, so
    // the arrows pass from one to the other.
    function moveSelection(step) {
        const rows = controller.rows
        if (rows.count === 0)
            return
        let current = list.currentIndex
        if (current < 0 || current >= rows.count || rows.get(current).jobId !== controller.selectedJobId) {
            current = -1
            for (let i = 0; i < rows.count && current < 0; ++i) {
                if (rows.get(i).jobId === controller.selectedJobId)
                    current = i
            }
        }
        const next = current < 0 ? 0 : Math.max(0, Math.min(rows.count - 1, current + step))
        list.currentIndex = next
        controller.select(rows.get(next).jobId)
        list.positionViewAtIndex(next, ListView.Contain)
    }

    function showsSelectedRow() {
        const rows = controller.rows
        for (let i = 0; i < rows.count; ++i) {
            if (rows.get(i).jobId === controller.selectedJobId)
                return true
        }
        return false
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: searchBox.implicitHeight + 16

            Rectangle {
                id: searchBox
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                anchors.topMargin: 8
                anchors.bottomMargin: 8
                implicitHeight: field.implicitHeight + 10
                radius: 4
                color: Theme.bgElevated
                border.color: Theme.keyboardFocus
                border.width: field.activeFocus ? 2 : 0

                SymbolImage {
                    id: glass
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    name: "magnifyingglass"
                    size: 12
                    color: Theme.textMuted
                }
                TextInput {
                    id: field
                    objectName: "tracker.search"
                    anchors.left: glass.right
                    anchors.leftMargin: 6
                    anchors.right: clearButton.visible ? clearButton.left : parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.controller.searchText
                    font: Theme.bodyFont
                    color: Theme.textPrimary
                    clip: true
                    activeFocusOnTab: true
                    Accessible.role: Accessible.EditableText
                    Accessible.name: qsTr("Search tracked jobs")
                    Accessible.description: qsTr("Filters tracker results as you type")
                    onTextEdited: view.controller.searchText = text
                    onAccepted: view.controller.submitSearch()

                    Text {
                        anchors.fill: parent
                        visible: field.text.length === 0
                        text: qsTr("Search tracked jobs...")
                        textFormat: Text.PlainText
                        font: Theme.bodyFont
                        color: Theme.textMuted
                    }
                }
                // A button, so that Tab reaches it and Space presses it; the ring shows where
                // the keys are.
                T.AbstractButton {
                    id: clearButton
                    objectName: "tracker.search-clear"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    visible: view.controller.searchText.length > 0
                    implicitWidth: contentItem.implicitWidth
                    implicitHeight: contentItem.implicitHeight
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Clear search")
                    onClicked: view.controller.clearSearch()
                    leftInset: -2
                    rightInset: -2
                    topInset: -2
                    bottomInset: -2
                    background: Rectangle {
                        visible: clearButton.visualFocus
                        radius: width / 2
                        color: "transparent"
                        border.width: 2
                        border.color: Theme.keyboardFocus
                    }
                    contentItem: SymbolImage {
                        name: "xmark.circle.fill"
                        size: 12
                        color: Theme.textMuted
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.borderSubtle
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            TrackerListLoadingView {
                objectName: "tracker.placeholder"
                anchors.fill: parent
                anchors.topMargin: 6
                visible: view.controller.showsPlaceholder
            }

            ColumnLayout {
                objectName: "tracker.error"
                anchors.centerIn: parent
                width: parent.width - 32
                visible: !view.controller.showsPlaceholder && view.controller.hasError
                spacing: 16

                SymbolImage {
                    Layout.alignment: Qt.AlignHCenter
                    name: "exclamationmark.triangle"
                    size: 32
                    color: Theme.danger
                }
                Text {
                    objectName: "tracker.error-text"
                    Layout.fillWidth: true
                    text: view.controller.errorMessage
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.bodyFont
                    color: Theme.textSecondary
                }
                PlainButton {
                    id: retryButton
                    objectName: "tracker.retry"
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: retryText.implicitWidth + 32
                    implicitHeight: retryText.implicitHeight + 16
                    text: qsTr("Retry")
                    ring.radius: 7
                    onClicked: view.controller.retry()
                    background: Rectangle {
                        radius: 4
                        color: Theme.accent
                    }
                    Text {
                        id: retryText
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: retryButton.text
                        font: Theme.captionFont
                        color: "white"
                    }
                }
            }

            EmptyStateView {
                objectName: "tracker.empty"
                anchors.fill: parent
                visible: !view.controller.showsPlaceholder && !view.controller.hasError && list.count === 0
                icon: view.controller.emptyState.icon
                title: view.controller.emptyState.title
                subtitle: view.controller.emptyState.subtitle
                primaryActionTitle: view.controller.emptyState.actionTitle
                primaryActionIcon: view.controller.emptyState.actionIcon
                onPrimaryAction: view.controller.runEmptyAction()
            }

            ListView {
                id: list
                objectName: "tracker.list"
                anchors.fill: parent
                visible: !view.controller.showsPlaceholder && !view.controller.hasError
                clip: true
                model: view.controller.rows
                // The arrows are the view's own: the list's would move its current row alone.
                keyNavigationEnabled: false
                currentIndex: -1
                // The rows are one Tab stop: the selected row (the first while none is) holds
                // it, and the keys stand on a row, which a reader hears as it moves. The ring
                // shows on that row, not after a click, until the arrows move it.
                activeFocusOnTab: false
                property bool clickedToFocus: false
                onActiveFocusChanged: if (!activeFocus) clickedToFocus = false
                // A click on a row gives it the keys, so the arrows walk the jobs.
                Keys.onPressed: (event) => {
                    if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
                        return
                    if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
                        list.clickedToFocus = false
                        view.moveSelection(event.key === Qt.Key_Down ? 1 : -1)
                        event.accepted = true
                    }
                }
                delegate: TrackerListRow {
                    required property var rowData
                    required property int index
                    width: ListView.view.width
                    row: rowData
                    selected: rowData.jobId === view.controller.selectedJobId
                    // With none of the rows selected, the keys stand on the first, where Down starts.
                    // The list's keys stand on this row: they follow the selection, and a
                    // reader hears the row they move to.
                    readonly property bool isKeyRow: selected || (index === 0 && !view.showsSelectedRow())
                    // It stays one while it holds the keys (the selection cleared under it):
                    // Qt refuses to take it from the item with the keys.
                    activeFocusOnTab: isKeyRow || activeFocus
                    focus: isKeyRow
                    showsKeyRing: activeFocus && !list.clickedToFocus
                    // A plain Return opens the row with the keys, as a click does; a held or
                    // modified one opens nothing.
                    Keys.onPressed: (event) => {
                        if (!PressKeys.isDefaultKey(event))
                            return
                        event.accepted = true
                        list.currentIndex = index
                        view.controller.select(rowData.jobId)
                    }
                    onClicked: {
                        list.currentIndex = index
                        list.clickedToFocus = true
                        forceActiveFocus(Qt.MouseFocusReason)
                        view.controller.select(rowData.jobId)
                    }
                }
            }
        }
    }
}

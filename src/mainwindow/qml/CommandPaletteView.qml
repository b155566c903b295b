import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The command palette over the whole window: a dimmed backdrop (a click on it closes the
// palette) and a card with the search field above the matching commands. While it is
// shown, Return, Escape and the up and down arrows belong to it whatever has focus.
Item {
    id: paletteView

    required property CommandPaletteViewModel viewModel

    objectName: "mainwindow.command-palette"

    // Where the keys were when the palette opened (the job list, say).
    property Item focusBeforeOpening: null

    // Kept between uses: each opening puts the keys in the field, and closing gives them back
    // to where they were (a hidden field would otherwise keep them, and typing would go
    // nowhere), unless a command has put them elsewhere or that place has left the screen.
    onVisibleChanged: {
        if (visible) {
            focusBeforeOpening = Window.activeFocusItem
            // As a new palette would: the field focused, the list at its top.
            field.forceActiveFocus()
            list.positionViewAtBeginning()
            if (!Theme.prefersReducedMotion)
                scaleIn.restart()
        } else {
            // Hidden at once, with nothing left moving.
            scaleIn.stop()
            card.scale = 1
            if (field.activeFocus) {
                field.focus = false
                const previous = focusBeforeOpening
                if (previous && previous.visible && previous.enabled)
                    previous.forceActiveFocus()
            }
            focusBeforeOpening = null
        }
    }

    NumberAnimation {
        id: scaleIn
        target: card
        property: "scale"
        from: 0.92
        to: 1
        duration: 160
        easing.type: Easing.OutBack
    }

    KeyMonitor {
        enabled: paletteView.visible
        window: paletteView.Window.window
        keys: [Qt.Key_Return, Qt.Key_Enter, Qt.Key_Escape, Qt.Key_Down, Qt.Key_Up]
        onPressed: (key) => {
            if (key === Qt.Key_Return || key === Qt.Key_Enter)
                paletteView.viewModel.executeSelected()
            else if (key === Qt.Key_Escape)
                paletteView.viewModel.dismiss()
            else if (key === Qt.Key_Down)
                paletteView.viewModel.moveSelectionDown()
            else
                paletteView.viewModel.moveSelectionUp()
        }
    }

    Rectangle {
        objectName: "mainwindow.command-palette-backdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)
        MouseArea {
            anchors.fill: parent
            onClicked: paletteView.viewModel.dismiss()
        }
    }

    Rectangle {
        id: card
        objectName: "mainwindow.command-palette-card"
        anchors.centerIn: parent
        width: 480
        height: column.implicitHeight
        radius: 12
        color: Theme.bgSurface
        border.color: Theme.borderDefault
        border.width: 1
        clip: true

        // Clicks on the card's empty parts stay on the card.
        MouseArea { anchors.fill: parent }

        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                spacing: 8
                SymbolImage {
                    name: "magnifyingglass"
                    size: 16
                    color: Theme.textMuted
                }
                TextField {
                    id: field
                    objectName: "mainwindow.command-palette-field"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 22
                    padding: 0
                    background: null
                    font: Theme.font(14)
                    color: Theme.textPrimary
                    placeholderText: qsTr("Type a command...")
                    placeholderTextColor: Qt.rgba(1, 1, 1, 0.4)
                    text: paletteView.viewModel.searchText
                    Accessible.name: qsTr("Search commands")
                    onTextEdited: {
                        paletteView.viewModel.searchText = text
                        paletteView.viewModel.selectedIndex = 0
                    }
                    Component.onCompleted: forceActiveFocus()
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.borderSubtle
            }
            ListView {
                id: list
                objectName: "mainwindow.command-palette-results"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(320, contentHeight + 8)
                topMargin: 4
                bottomMargin: 4
                clip: true
                model: paletteView.viewModel.results
                currentIndex: paletteView.viewModel.selectedIndex
                highlightFollowsCurrentItem: false
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Center)
                delegate: CommandRow {
                    required property var rowData
                    required property int index
                    objectName: "mainwindow.command-row-" + index
                    width: ListView.view.width
                    item: rowData
                    isSelected: !!paletteView.viewModel && index === paletteView.viewModel.selectedIndex
                    onClicked: paletteView.viewModel.executeAt(index)
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Pellora
import Pellora.Core

// The command palette over the whole window: a dimmed backdrop (a click on it closes the
// palette) and a card with the search field above the matching commands. It is a modal
// popup: it holds Tab, the pointer and a screen reader as any sheet does, the window behind
// it out of the reader's tree (AccessibleScope), and while it is shown Return, Escape and
// the up and down arrows belong to it. The field keeps the keys for typing; the highlighted
// command is told to a reader as the place of the keys, as it moves.
Item {
    id: paletteView

    required property CommandPaletteViewModel viewModel
    readonly property Dialog popup: popup

    // A dialog to a reader, by its title; the card inside is only what it draws.
    Dialog {
        id: popup
        PopupFocusReturn { popup: popup }
        title: qsTr("Command palette")
        header: null
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        focus: true
        padding: 0
        // Escape is the key monitor's, whatever has the keys; a press on the backdrop closes.
        closePolicy: Popup.CloseOnPressOutside
        visible: paletteView.viewModel.isPresented
        onClosed: if (paletteView.viewModel.isPresented) paletteView.viewModel.dismiss()
        // As a new palette would: the field focused, the list at its top.
        onAboutToShow: {
            list.positionViewAtBeginning()
            if (!Theme.prefersReducedMotion)
                scaleIn.restart()
        }
        onOpened: field.forceActiveFocus()
        // Hidden at once, with nothing left moving.
        onAboutToHide: {
            scaleIn.stop()
            card.scale = 1
        }
        background: null
        T.Overlay.modal: Rectangle {
            objectName: "mainwindow.command-palette-backdrop"
            color: Qt.rgba(0, 0, 0, 0.5)
        }

        contentItem: Rectangle {
            id: card
            objectName: "mainwindow.command-palette-card"
            implicitWidth: 480
            implicitHeight: column.implicitHeight
            radius: 12
            color: Theme.bgSurface
            border.color: Theme.borderDefault
            border.width: 1
            clip: true

            // The palette's own identifier, on what shows while it is open.
            Item {
                objectName: "mainwindow.command-palette"
                anchors.fill: parent
            }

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
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("Commands")
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                    onCurrentIndexChanged: {
                        positionViewAtIndex(currentIndex, ListView.Center)
                        paletteView.tellHighlight()
                    }
                    onCountChanged: paletteView.tellHighlight()
                    delegate: CommandRow {
                        required property var rowData
                        required property int index
                        objectName: "mainwindow.command-row-" + index
                        width: ListView.view.width
                        item: rowData
                        isSelected: !!paletteView.viewModel && index === paletteView.viewModel.selectedIndex
                        isCurrentForKeys: isSelected && popup.opened
                        onClicked: paletteView.viewModel.executeAt(index)
                    }
                }
            }
        }
    }

    // The highlighted command, told to a reader as the place of the keys once the list has
    // settled on it, as it moves or the typing changes it: opening tells the field, where
    // the typing goes (nothing while the palette is closed).
    function tellHighlight() {
        if (popup.opened)
            AccessibleEvents.presentAsFocused(list.currentItem)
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
        enabled: popup.visible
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
}

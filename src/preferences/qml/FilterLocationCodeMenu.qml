import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Pellora
import Pellora.Core

// The multi-select menu of US states or Canadian provinces: its row reads "All" or how
// many are selected; the menu offers "All" (no narrowing), then each option by name and
// code with a check. The codes are not checked here: the draft keeps only valid ones when
// it is committed.
T.AbstractButton {
    id: control

    property string title
    // [{abbr, name}] in menu order.
    property var options: []
    // The selected codes.
    property var selection: []

    signal toggled(string code)
    signal cleared()

    readonly property string summary: selection.length === 0 ? qsTr("All") : qsTr("%1 selected").arg(selection.length)
    readonly property alias menu: menu

    implicitWidth: label.implicitWidth + 24
    implicitHeight: Math.max(36, label.implicitHeight + 12)
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.ComboBox
    Accessible.name: title
    Accessible.description: summary
    onClicked: menu.open()

    background: Rectangle {
        radius: 4
        color: Theme.withOpacity(Theme.bgContent, 0.6)
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.accent
    }
    contentItem: Item {
        RowLayout {
            id: label
            x: 12
            width: parent.width - 24
            anchors.verticalCenter: parent.verticalCenter
            Text {
                Layout.fillWidth: true
                text: control.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.font(12, Font.Medium)
                color: Theme.textPrimary
            }
            Text {
                objectName: "summary"
                text: control.summary
                textFormat: Text.PlainText
                font: Theme.font(12, Font.Medium)
                color: Theme.textMuted
            }
            SymbolImage {
                name: "chevron.up.chevron.down"
                size: 12
                color: Theme.textMuted
            }
        }
    }

    Menu {
        id: menu
        PopupFocusReturn { popup: menu }
        objectName: control.objectName + ".menu"
        y: control.height
        width: Math.max(control.width, 240)
        // Opened with the keys on its first row, not on the menu as a whole, where Up and
        // Down reached nothing.
        onOpened: {
            menu.currentIndex = 0
            InputModality.giveKeys(menu.itemAt(0))
        }
        // Taller than the window, Qt's list would take Up and Down itself and stop on the
        // separator; the menu's own keys pass over it.
        contentItem: ListView {
            implicitHeight: contentHeight
            model: menu.contentModel
            interactive: Window.window ? contentHeight + menu.topPadding + menu.bottomPadding > Window.window.height : false
            keyNavigationEnabled: false
            clip: true
            currentIndex: menu.currentIndex
            ScrollIndicator.vertical: ScrollIndicator {}
        }
        MenuItem {
            id: allItem
            objectName: control.objectName + ".all"
            text: qsTr("All")
            contentItem: Text {
                text: allItem.text
                textFormat: Text.PlainText
                font: Theme.bodyFont
                color: Theme.textPrimary
            }
            onTriggered: control.cleared()
        }
        MenuSeparator {}
        Repeater {
            model: control.options
            delegate: MenuItem {
                id: optionItem
                required property var modelData
                readonly property bool isSelected: control.selection.indexOf(modelData.abbr) >= 0
                objectName: control.objectName + "." + modelData.abbr
                text: modelData.name + " (" + modelData.abbr + ")"
                // Ticked, and read as checked, while the code is chosen.
                checkable: true
                checked: isSelected
                Accessible.description: isSelected ? qsTr("Selected") : qsTr("Not selected")
                contentItem: Row {
                    spacing: 8
                    SymbolImage {
                        objectName: "check"
                        name: optionItem.isSelected ? "checkmark" : "circle"
                        size: 12
                        color: optionItem.isSelected ? Theme.accent : Theme.textMuted
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: optionItem.text
                        textFormat: Text.PlainText
                        font: Theme.bodyFont
                        color: Theme.textPrimary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                onTriggered: control.toggled(modelData.abbr)
            }
        }
    }
}

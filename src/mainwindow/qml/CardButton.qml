import QtQuick
import QtQuick.Layouts
import Pellora

// A compact labelled button of the main window's cards.
Rectangle {
    id: button

    property string text
    property string symbol
    property color textColor: Theme.textSecondary
    property color fill: Theme.bgElevated
    property color outline: Theme.borderSubtle

    signal clicked()

    implicitWidth: row.implicitWidth + (symbol ? 20 : 24)
    implicitHeight: row.implicitHeight + 14
    radius: 8
    color: mouse.containsMouse ? Qt.lighter(fill, 1.15) : fill
    border.color: outline
    border.width: 1
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()
    // A click leaves the keys where they were, so the keys alone bring the ring.
    FocusRing { shown: button.activeFocus; radius: button.radius + 3 }

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 5
        SymbolImage {
            visible: button.symbol.length > 0
            name: button.symbol
            size: 12
            color: button.textColor
        }
        Text {
            textFormat: Text.PlainText
            text: button.text
            font: Theme.font(12, Font.DemiBold)
            color: button.textColor
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}

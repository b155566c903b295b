import QtQuick
import QtQuick.Templates as T
import Pellora

// One row of a filter menu: a check symbol, an optional colour dot and a title, the whole
// row clickable. `allRow` draws the heading row with its round check and tinted backdrop.
T.AbstractButton {
    id: row

    property string title
    // Whether the row's choice is made, as the owner says.
    property bool ticked: false
    property bool allRow: false
    property color checkedColor: Theme.accent
    property color dotColor: "transparent"
    property bool showsDot: false

    readonly property string checkSymbol: allRow ? (checked ? "checkmark.circle.fill" : "circle")
                                                 : (checked ? "checkmark.square.fill" : "square")

    // A click gives the row the keys; Tab does not: the pop-over's arrows walk its rows.
    focusPolicy: Qt.ClickFocus
    // Checkable, so that a screen reader hears a check box (Qt reads a button's role from
    // this, whatever the row declares). A click ticks the row itself first; the tick is put
    // back to the owner's word, which the click then changes or keeps (the last region
    // stays chosen).
    checkable: true
    checked: ticked
    onClicked: checked = Qt.binding(() => row.ticked)
    width: parent ? parent.width : implicitWidth
    implicitWidth: content.implicitWidth + 24
    implicitHeight: content.implicitHeight + (allRow ? 16 : 12)
    Accessible.role: Accessible.CheckBox
    Accessible.name: title
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.description: checked ? qsTr("Selected") : qsTr("Not selected")

    background: Rectangle {
        radius: 6
        color: row.allRow && row.checked ? Theme.withOpacity(Theme.accent, 0.1) : "transparent"
        // Inside the row: the pop-over's scroll area cuts off what lies beyond its edges.
        FocusRing { shown: row.visualFocus; anchors.margins: 2; radius: 5 }
    }

    Row {
        id: content
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        SymbolImage {
            objectName: "check"
            name: row.checkSymbol
            size: 14
            color: row.checked ? row.checkedColor : Theme.textMuted
            anchors.verticalCenter: parent.verticalCenter
        }
        Rectangle {
            visible: row.showsDot
            width: 8
            height: 8
            radius: 4
            color: Theme.withOpacity(row.dotColor, 0.7)
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: row.title
            textFormat: Text.PlainText
            font: Theme.font(12, row.allRow ? Font.DemiBold : Font.Medium)
            color: Theme.textPrimary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}

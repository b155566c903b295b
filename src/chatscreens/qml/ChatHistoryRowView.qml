import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// One stored chat in the history column: its title (without a context preamble) and how
// long ago it was last written to, highlighted while open, with a delete button while the
// pointer is over it or it is open. What a click does is its owner's.
Item {
    id: row

    // {id, title, lastMessageAt, ...} as the history model's row reads.
    required property var session
    property bool isActive: false
    property bool showsDelete: true
    readonly property bool isHovered: hover.hovered
    readonly property string title: ChatHistoryRowText.title(session.title || "")
    // The moment the row is drawn at, which its owner moves on; never a timer.
    property date now: new Date()
    readonly property string subtitle: ChatHistoryRowText.subtitle(session.lastMessageAt || "", now)
    readonly property bool deleteShown: showsDelete && (isHovered || isActive)

    // The keys are on the list, at this row.
    property bool showsKeyRing: false

    signal select()
    signal remove()

    // The provisional row's id, the smallest 64-bit integer, has no exact JavaScript number.
    objectName: "chat-history-row-" + (session.isProvisional ? "-9223372036854775808" : String(session.id))
    implicitHeight: content.implicitHeight + 16
    // A row of the history list, heard as the keys move to it.
    Accessible.role: Accessible.ListItem
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.selectable: true
    Accessible.selected: row.isActive
    Accessible.onPressAction: row.select()

    HoverHandler { id: hover }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: row.isActive ? Theme.agentAccentTint
             : row.isHovered ? Theme.withOpacity(Theme.bgElevated, 0.5) : "transparent"
        FocusRing { shown: row.showsKeyRing; anchors.margins: 0; radius: 8 }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.select()
    }

    RowLayout {
        id: content
        x: 8
        y: 8
        width: parent.width - 16
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2
            Text {
                objectName: "chat-history-row-title"
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                font: Theme.font(13, row.isActive ? Font.Medium : Font.Normal)
                color: row.isActive ? Theme.agentAccent : Theme.textPrimary
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                objectName: "chat-history-row-subtitle"
                visible: row.subtitle.length > 0
                text: row.subtitle
                textFormat: Text.PlainText
                font: Theme.font(11)
                color: Theme.textMuted
            }
        }
        PlainButton {
            id: deleteButton
            objectName: "chat-history-row-delete"
            Layout.alignment: Qt.AlignTop
            visible: row.deleteShown
            implicitWidth: 22
            implicitHeight: 22
            text: qsTr("Delete chat: %1").arg(row.title)
            // The open chat's button only: the list is one Tab stop.
            activeFocusOnTab: row.isActive
            ring.anchors.margins: 0
            ring.radius: 6
            // Takes the click, so the row does not also open.
            onClicked: row.remove()
            SymbolImage {
                anchors.centerIn: parent
                name: "trash"
                size: 12
                color: Theme.textMuted
            }
            PlainToolTip {
                visible: deleteButton.hovered
                text: qsTr("Delete chat")
            }
        }
    }
}

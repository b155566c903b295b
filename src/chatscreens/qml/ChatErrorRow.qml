import QtQuick
import Pellora

// One failed or refused turn: the code chooses the icon, the tint, whether it reads as an
// error or a calmer notice, and the one action it may offer (Retry for a lost
// connection, "Request access" for a forbidden account), offered only on the last row.
Rectangle {
    id: row

    property string code: "unknown"
    property string message
    property bool isLast: false

    signal retry()
    signal requestAccess()

    readonly property var styles: ({
        client_forbidden: { icon: "lock.fill", tint: Theme.agentAccent, info: true },
        client_rate_limited: { icon: "hourglass", tint: Theme.warning, info: true },
        client_unauthorized: { icon: "person.crop.circle.badge.exclamationmark", tint: Theme.danger, info: false },
        client_network: { icon: "wifi.slash", tint: Theme.danger, info: false },
        client_interrupted: { icon: "bolt.horizontal.circle", tint: Theme.danger, info: false },
        client_daily_cap: { icon: "gauge.with.needle", tint: Theme.warning, info: true },
        client_fleet_cap: { icon: "pause.circle", tint: Theme.warning, info: true },
        client_locked_out: { icon: "hand.raised", tint: Theme.warning, info: true }
    })
    readonly property var style: styles[code] || { icon: "exclamationmark.triangle.fill", tint: Theme.danger, info: false }
    readonly property bool isInfoStyle: style.info
    readonly property bool showsRetry: isLast && (code === "client_network" || code === "client_interrupted")
    readonly property bool showsRequestAccess: isLast && code === "client_forbidden"

    objectName: "chat-error-row"
    height: column.implicitHeight + 16
    radius: 8
    color: Qt.rgba(style.tint.r, style.tint.g, style.tint.b, isInfoStyle ? 0.08 : 0.10)
    border.color: Qt.rgba(style.tint.r, style.tint.g, style.tint.b, isInfoStyle ? 0.30 : 0.40)

    Column {
        id: column
        x: 12
        y: 8
        width: parent.width - 24
        spacing: 8

        Row {
            width: parent.width
            spacing: 8
            Accessible.role: Accessible.StaticText
            Accessible.name: (row.isInfoStyle ? qsTr("Notice") : qsTr("Error")) + ": " + row.message
            SymbolImage {
                name: row.style.icon
                size: 11
                color: row.style.tint
            }
            TextEdit {
                objectName: "chat.error-message"
                width: parent.width - 19
                text: row.message
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                readOnly: true
                selectByMouse: true
                font: Theme.captionFont
                color: row.isInfoStyle ? Theme.textSecondary : row.style.tint
            }
        }
        Row {
            visible: row.showsRetry || row.showsRequestAccess
            leftPadding: 19
            spacing: 8
            ChatCapsuleButton {
                objectName: "chat-error-retry"
                visible: row.showsRetry
                symbol: "arrow.clockwise"
                text: qsTr("Retry")
                accessibleName: qsTr("Retry sending your last message")
                onClicked: row.retry()
            }
            ChatCapsuleButton {
                objectName: "chat-error-request-access"
                visible: row.showsRequestAccess
                symbol: "envelope"
                text: qsTr("Request access")
                accessibleName: qsTr("Request chat access")
                onClicked: row.requestAccess()
            }
        }
    }
}

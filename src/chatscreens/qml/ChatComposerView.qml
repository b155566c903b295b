import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// The message input at the foot of both chat surfaces. Return sends, Shift+Return breaks
// the line, Tab and Shift+Tab move on as from any field (a tab in a message is no use, and a
// keyboard user would be kept in the field); the byte counter shows past 90 % of the budget and turns red over it; Stop
// replaces Send while a reply streams. A refused send leaves the text as it was.
Item {
    id: composer

    property bool isStreaming: false
    property int reservedBytes: 0
    property bool focusOnAppear: false
    readonly property alias rules: rules
    readonly property alias input: field

    signal send(string text)
    signal stop()

    implicitHeight: Math.max(box.height, 36) + 32

    function trySend() {
        const message = rules.takeMessage()
        if (message.length > 0)
            composer.send(message)
    }

    ChatComposerState {
        id: rules
        text: field.text
        reservedBytes: composer.reservedBytes
        isStreaming: composer.isStreaming
        // Emptied after a send: the field follows.
        onTextChanged: if (field.text !== text) field.text = text
    }

    // With focusOnAppear, the field takes the keys on the turn after each showing: a kept
    // panel opened again is one.
    function takeFocusIfShown() {
        if (composer.visible)
            field.forceActiveFocus()
    }
    Component.onCompleted: if (focusOnAppear) Qt.callLater(takeFocusIfShown)
    onVisibleChanged: if (visible && focusOnAppear) Qt.callLater(takeFocusIfShown)

    Rectangle {
        id: box
        x: 16
        y: 16
        width: parent.width - 32 - 44
        height: Math.min(field.implicitHeight, 8 * fontMetrics.lineSpacing + 18) + (counter.visible ? counter.height + 4 : 0)
        radius: 16
        color: Theme.bgElevated
        border.color: field.activeFocus ? Theme.borderFocus : Theme.borderDefault

        FontMetrics { id: fontMetrics; font: Theme.bodyFont }

        ScrollView {
            id: scroller
            width: parent.width
            height: Math.min(field.implicitHeight, 8 * fontMetrics.lineSpacing + 18)
            TextArea {
                id: field
                objectName: "chat-composer-input"
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                placeholderText: qsTr("Ask Pellora about jobs, companies, or your saved roles…")
                Accessible.name: placeholderText
                placeholderTextColor: Theme.textMuted
                font: Theme.bodyFont
                color: Theme.textPrimary
                leftPadding: 12
                rightPadding: 12
                topPadding: 9
                bottomPadding: 9
                background: null
                selectByMouse: true
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                        event.accepted = true
                        const forward = event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier)
                        const next = field.nextItemInFocusChain(forward)
                        if (next)
                            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                        return
                    }
                    if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                        return
                    if (event.modifiers & Qt.ShiftModifier)
                        return
                    // Held or with Ctrl, Alt or Meta, Return neither sends nor breaks the line.
                    event.accepted = true
                    if (PressKeys.isDefaultKey(event))
                        composer.trySend()
                }
            }
        }
        Text {
            id: counter
            objectName: "chat-composer-counter"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 6
            visible: rules.counterVisible
            text: rules.counterText
            textFormat: Text.PlainText
            font.family: Theme.monoFontFamily
            font.pixelSize: 11
            color: rules.overLimit ? Theme.danger : Theme.textMuted
        }
    }

    PlainButton {
        id: sendButton
        objectName: composer.isStreaming ? "chat-composer-stop" : "chat-composer-send"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: box.bottom
        width: 36
        height: 36
        enabled: composer.isStreaming || rules.canSend
        text: composer.isStreaming ? qsTr("Stop generating") : qsTr("Send")
        ring.radius: 21
        background: Rectangle {
            radius: 18
            color: composer.isStreaming ? Theme.bgElevated : rules.canSend ? Theme.agentAccent : Theme.bgSurface
            border.color: composer.isStreaming ? Theme.borderDefault : "transparent"
        }
        // A reply that ends while the keys are on Stop greys the button, and Qt hands the keys
        // to the pane around it, which a reader cannot name: they go back to the field.
        onActiveFocusChanged: if (!activeFocus && !enabled && visible) field.forceActiveFocus(Qt.OtherFocusReason)
        // Sent or stopped, the button goes grey and lets the keys go; pressed by keys, they go
        // back to the field.
        onClicked: {
            const byKeys = visualFocus
            if (composer.isStreaming)
                composer.stop()
            else
                composer.trySend()
            if (byKeys)
                field.forceActiveFocus(Qt.TabFocusReason)
        }
        SymbolImage {
            anchors.centerIn: parent
            name: composer.isStreaming ? "stop.fill" : "arrow.up"
            size: composer.isStreaming ? 13 : 14
            color: composer.isStreaming ? Theme.textSecondary : "white"
        }
    }
}

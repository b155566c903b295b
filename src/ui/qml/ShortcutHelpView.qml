import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora

// The read-only card of every keyboard shortcut, grouped by category. It reads only the
// catalogue, so a new entry is listed here without touching this view.
Rectangle {
    id: help

    objectName: "shortcut-help-popover"
    implicitWidth: 440
    implicitHeight: 560
    color: Theme.bgElevated

    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Keyboard shortcuts")

    // The shortcuts are one list a keyboard walks: one Tab stop, the shortcut with the keys
    // (the first until the arrows move them), Up and Down to the next, Home and End to the
    // ends. The card follows the keys, so every shortcut can be brought into view and read.
    property int keyRow: 0
    // The rows by their place in the whole list, across the categories.
    property var rowsByOrder: ({})
    readonly property int rowCount: ShortcutCatalog.categories.reduce(
                                        (count, category) => count + ShortcutCatalog.shortcutsIn(category).length, 0)
    function orderOf(category, index) {
        let order = index
        for (const earlier of ShortcutCatalog.categories) {
            if (earlier === category)
                break
            order += ShortcutCatalog.shortcutsIn(earlier).length
        }
        return order
    }
    function moveKeys(order) {
        const row = help.rowsByOrder[Math.max(0, Math.min(help.rowCount - 1, order))]
        if (row)
            row.forceActiveFocus(Qt.TabFocusReason)
    }
    // Shown, the card takes the keys at its row, so the first shortcut is read at once.
    function takeKeys() {
        if (help.visible)
            help.moveKeys(help.keyRow)
    }
    onVisibleChanged: if (visible) Qt.callLater(takeKeys)

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded
        FocusInView { target: scroll }

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 20

            ColumnLayout {
                Layout.fillWidth: true
                Layout.margins: 20
                Layout.bottomMargin: 0
                spacing: 4
                Text {
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    text: qsTr("Keyboard shortcuts")
                    font: Theme.font(18, Font.DemiBold)
                    color: Theme.textPrimary
                }
                Text {
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Layout.fillWidth: true
                    text: qsTr("Keep your hands on the keyboard while you sort jobs and move around Pellora.")
                    font: Theme.bodyFont
                    color: Theme.textSecondary
                    wrapMode: Text.WordWrap
                }
            }

            Repeater {
                model: ShortcutCatalog.categories
                delegate: ColumnLayout {
                    id: section
                    required property string modelData
                    objectName: "shortcut-section-" + modelData
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.bottomMargin: modelData === "Workspace" ? 20 : 0
                    spacing: 8

                    Text {
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.Heading
                        Accessible.name: section.modelData
                        objectName: "header"
                        text: section.modelData.toUpperCase()
                        font: Theme.font(12, Font.DemiBold)
                        color: Theme.textMuted
                    }
                    Repeater {
                        model: ShortcutCatalog.shortcutsIn(section.modelData)
                        delegate: Item {
                            id: shortcutRow
                            required property var modelData
                            required property int index
                            readonly property int order: help.orderOf(section.modelData, index)
                            objectName: "shortcut-row-" + modelData.id
                            Layout.fillWidth: true
                            implicitHeight: rowContent.implicitHeight
                            activeFocusOnTab: order === help.keyRow
                            onActiveFocusChanged: if (activeFocus) help.keyRow = order
                            Component.onCompleted: help.rowsByOrder[order] = shortcutRow
                            Accessible.role: Accessible.ListItem
                            Accessible.name: qsTr("%1, %2").arg(modelData.title).arg(modelData.keys)
                            Accessible.description: modelData.detail
                            Keys.onPressed: (event) => {
                                const target = event.key === Qt.Key_Down ? order + 1
                                             : event.key === Qt.Key_Up ? order - 1
                                             : event.key === Qt.Key_Home ? 0
                                             : event.key === Qt.Key_End ? help.rowCount - 1 : -1
                                if (target < 0 || event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
                                    return
                                help.moveKeys(target)
                                event.accepted = true
                            }
                            FocusRing { shown: shortcutRow.activeFocus; anchors.margins: -4; radius: 6 }

                            RowLayout {
                                id: rowContent
                                anchors.fill: parent
                                spacing: 12
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    Layout.alignment: Qt.AlignTop
                                    spacing: 2
                                    Text {
                                        textFormat: Text.PlainText
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: text
                                        objectName: "title"
                                        Layout.fillWidth: true
                                        text: shortcutRow.modelData.title
                                        font: Theme.bodyFont
                                        color: Theme.textPrimary
                                        wrapMode: Text.WordWrap
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: text
                                        Layout.fillWidth: true
                                        text: shortcutRow.modelData.detail
                                        font: Theme.captionFont
                                        color: Theme.textSecondary
                                        wrapMode: Text.WordWrap
                                    }
                                }
                                KeyCap {
                                    objectName: "keycap"
                                    Layout.alignment: Qt.AlignTop
                                    Layout.leftMargin: 12
                                    text: shortcutRow.modelData.keys
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

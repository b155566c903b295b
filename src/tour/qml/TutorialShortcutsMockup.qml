import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The shortcuts step's drawing: a command-palette field over two columns of shortcuts, the
// triage keys and the navigation and command keys. Every row shows an entry of the
// application's ShortcutCatalog, so it names the keys the application binds (Ctrl and
// Shift on Linux); only the choice of entries, their order and colours are the drawing's.
Rectangle {
    id: drawing

    // The catalogue's entry with this id (id, title, keys …).
    function descriptor(id) {
        return ShortcutCatalog.all.find(entry => entry.id === id)
    }

    objectName: "tutorial-shortcuts"
    implicitWidth: 440
    implicitHeight: content.implicitHeight + 22
    radius: 8
    color: Theme.bgElevated
    border.width: 1
    border.color: Theme.borderDefault

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 11
        spacing: 10

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: search.implicitHeight + 18
            radius: 4
            color: Theme.bgSurface
            RowLayout {
                id: search
                anchors.fill: parent
                anchors.margins: 9
                spacing: 8
                SymbolImage { name: "magnifyingglass"; size: 11; color: Theme.textMuted }
                Text {
                    text: qsTr("Search Pellora or run a command")
                    textFormat: Text.PlainText
                    font: Theme.font(11, Font.Medium)
                    color: Theme.textSecondary
                }
                Item { Layout.fillWidth: true }
                TutorialKeyCap {
                    text: ShortcutCatalog.keysText("command-palette")
                    keyColor: Theme.accent
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            Repeater {
                model: [
                    { title: qsTr("TRIAGE"), rows: [
                        { id: "mark-applied", tint: Theme.success },
                        { id: "check-later", tint: Theme.warning },
                        { id: "not-interested", tint: Theme.danger },
                        { id: "undo", tint: Theme.textSecondary }] },
                    { title: qsTr("NAVIGATE & COMMAND"), rows: [
                        { id: "previous-job", tint: Theme.textSecondary },
                        { id: "next-job", tint: Theme.textSecondary },
                        { id: "open-original", tint: Theme.textSecondary },
                        { id: "copilot", tint: Theme.accent },
                        { id: "favorite-companies", tint: Theme.warning },
                        { id: "best-match", tint: Theme.accent }] }
                ]
                delegate: ColumnLayout {
                    id: column
                    required property var modelData
                    // Equal halves of the row; both columns start at the top.
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    spacing: 6
                    Text {
                        text: column.modelData.title
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 9
                        font.weight: Font.Bold
                        font.letterSpacing: 0.8
                        color: Theme.textMuted
                    }
                    Repeater {
                        model: column.modelData.rows
                        delegate: RowLayout {
                            required property var modelData
                            readonly property var entry: drawing.descriptor(modelData.id)
                            objectName: "tutorial-shortcut-" + modelData.id
                            spacing: 8
                            TutorialKeyCap { text: parent.entry.keys; keyColor: parent.modelData.tint }
                            Text {
                                Layout.fillWidth: true
                                text: parent.entry.title
                                textFormat: Text.PlainText
                                font: Theme.font(11, Font.Medium)
                                color: Theme.textSecondary
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }
        }
    }
}

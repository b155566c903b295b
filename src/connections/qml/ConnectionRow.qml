import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// One person of the connections section: avatar, name, title and since when, the profile
// link and a chevron. Clicking it, or Enter or Space on it, opens its outreach actions.
Rectangle {
    id: row

    property var person: ({})
    property JobConnectionsViewModel list
    property string companyName
    property string jobUrl
    signal openResume()

    readonly property string key: person.key || ""
    objectName: "connections.person." + key
    readonly property bool expanded: list !== null && list.expansions.expandedIds.indexOf(key) >= 0

    implicitHeight: column.implicitHeight
    radius: 8
    color: expanded ? Theme.bgElevated : "transparent"
    Behavior on color { enabled: row.visible; ColorAnimation { duration: 180; easing.type: Easing.InOutQuad } }

    function toggle() { if (list) list.expansions.toggle(key) }

    ColumnLayout {
        id: column
        width: row.width
        spacing: row.expanded ? 10 : 0

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: row.expanded ? 0 : 8
            Layout.leftMargin: row.expanded ? 10 : 6
            Layout.rightMargin: row.expanded ? 10 : 6
            spacing: 10

            AbstractButton {
                id: main
                objectName: "connections.row"
                Layout.fillWidth: true
                hoverEnabled: true
                activeFocusOnTab: true
                implicitHeight: identity.implicitHeight
                // The row's button stands for the lines it shows: the name, the title and since when.
                Accessible.name: [row.person.name || "", row.person.title || "", row.person.connectedDisplay || ""]
                                 .filter(line => line.length > 0).join(", ")
                Accessible.description: row.expanded ? qsTr("Collapse actions") : qsTr("Expand actions")
                onClicked: row.toggle()
                background: Rectangle {
                    color: "transparent"
                    radius: 6
                    border.width: main.visualFocus ? 2 : 0
                    border.color: Theme.accentHover
                }
                contentItem: RowLayout {
                    id: identity
                    spacing: 10
                    ContactAvatar { name: row.person.name || ""; status: row.person.engagementStatus || "" }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 1
                        Text {
                            Layout.fillWidth: true
                            text: row.person.name || ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.bodyFont
                            color: Theme.textPrimary
                        }
                        Text {
                            visible: text.length > 0
                            Layout.fillWidth: true
                            text: row.person.title || ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Theme.captionFont
                            color: Theme.textSecondary
                        }
                        Text {
                            visible: text.length > 0
                            Layout.fillWidth: true
                            text: row.person.connectedDisplay || ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.font(11)
                            color: Theme.textMuted
                        }
                    }
                }
            }
            LinkedInLinkButton {
                visible: (row.person.linkedinUrl || "").length > 0
                urlString: row.person.linkedinUrl || ""
            }
            // The chevron opens and closes the actions as the row's button does; the keys reach
            // it too, so what the pointer can press Tab can.
            AbstractButton {
                id: chevron
                objectName: "connections.row-chevron"
                implicitWidth: 22
                implicitHeight: 22
                focusPolicy: Qt.StrongFocus
                Accessible.name: row.expanded ? qsTr("Collapse actions") : qsTr("Expand actions")
                onClicked: row.toggle()
                background: Item { FocusRing { shown: chevron.visualFocus; radius: 4 } }
                contentItem: SymbolImage {
                    name: "chevron.right"
                    size: 11
                    color: Theme.textMuted
                    rotation: row.expanded ? 90 : 0
                }
            }
        }

        Loader {
            id: actions
            active: row.expanded
            visible: active
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            Layout.bottomMargin: 10
            sourceComponent: ByRequestActions {
                model: row.list.expansions.actionsFor(row.key)
                companyName: row.companyName
                jobUrl: row.jobUrl
                onOpenResume: row.openResume()
            }
        }
    }
}

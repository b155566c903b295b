import QtQuick
import QtQuick.Layouts
import Pellora
import Pellora.Core

// One row of the tracker list: a tracked job with its stage, reminder bell and latest note,
// or a follow-up of the focus queue with its reason and due time.
Item {
    id: item

    required property var row
    // Each row draws as what it holds (a follow-up or a tracked job), so that while the
    // list switches between the focus queue and a stage no row reads members it lacks.
    readonly property bool showsFocus: row.reason !== undefined
    property bool selected: false
    // The keys came to this row from the keyboard: its ring shows.
    property bool showsKeyRing: false

    signal clicked()

    objectName: "tracker.row." + row.rowId
    implicitHeight: content.implicitHeight + 16

    Accessible.role: Accessible.ListItem
    Accessible.name: row.accessibilityLabel
    Accessible.description: qsTr("Select to open tracker details")
    Accessible.selectable: true
    Accessible.selected: item.selected
    Accessible.onPressAction: item.clicked()

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        radius: 4
        color: item.selected ? Theme.bgElevated : "transparent"
        FocusRing { shown: item.showsKeyRing; anchors.margins: 0; radius: 4 }
    }
    TapHandler { onTapped: item.clicked() }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 8

        CompanyLogoView {
            visible: !item.showsFocus
            url: item.showsFocus ? "" : item.row.logoUrl
            companyName: item.row.companyName
            size: 32
        }
        SymbolImage {
            visible: item.showsFocus
            Layout.preferredWidth: 24
            name: item.showsFocus ? item.row.iconName : ""
            size: 14
            color: item.showsFocus ? Theme[item.row.iconColor] : Theme.textMuted
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Text {
                objectName: "title"
                Layout.fillWidth: true
                text: item.row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.headlineFont
                color: Theme.textPrimary
            }
            // The company name shrinks (elided) before the badge, bell or note would be pushed
            // out of the row; a stage word the app does not know, however long, keeps to the
            // badge's cap.
            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "company"
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    text: item.row.companyName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
                StatusBadge {
                    objectName: "stage-badge"
                    Layout.maximumWidth: 120
                    visible: !item.showsFocus && item.row.hasStage
                    stage: item.showsFocus ? "" : item.row.trackerStage
                }
                Text {
                    objectName: "reason"
                    visible: item.showsFocus
                    Layout.fillWidth: true
                    text: item.showsFocus ? item.row.reason : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.captionFont
                    color: Theme.warning
                }
            }
        }
        ColumnLayout {
            spacing: 3
            SymbolImage {
                objectName: "bell"
                Layout.alignment: Qt.AlignRight
                visible: !item.showsFocus && item.row.hasDueReminder
                name: "bell.fill"
                size: 11
                color: Theme.warning
            }
            Text {
                objectName: "note-preview"
                Layout.alignment: Qt.AlignRight
                Layout.maximumWidth: 120
                visible: !item.showsFocus && item.row.notePreview.length > 0
                text: item.showsFocus ? "" : item.row.notePreview
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignRight
                font: Theme.captionFont
                color: Theme.textMuted
            }
            Text {
                objectName: "due"
                visible: item.showsFocus && item.row.hasDue
                text: item.showsFocus ? item.row.dueText : ""
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textMuted
            }
        }
    }
}

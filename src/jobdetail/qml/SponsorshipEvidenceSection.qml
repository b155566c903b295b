import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora

// Whether the employer sponsors visas, with the sentence that says so: from the description,
// or from the application form when the description is the current listing.
ColumnLayout {
    id: section

    required property var sponsorship
    readonly property color tint: JobDetailTheme.tone(sponsorship.tone || "muted")

    signal viewInDescription()

    objectName: "job-detail.sponsorship-section"
    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        SymbolImage { name: section.sponsorship.symbol || "questionmark.shield.fill"; size: 14; color: section.tint }
        // Hidden for a job without one, the heading keeps its name rather than being renamed
        // through an empty one.
        Text {
            textFormat: Text.PlainText; text: section.sponsorship.title || ""; Accessible.role: Accessible.Heading
            onTextChanged: if (text.length > 0) Accessible.name = text
            Component.onCompleted: Accessible.name = text
            font.pixelSize: 13; font.weight: Font.DemiBold; color: section.tint
        }
        Item { Layout.fillWidth: true }
        Rectangle {
            visible: (section.sponsorship.sourceLabel || "").length > 0
            implicitWidth: source.implicitWidth + 12
            implicitHeight: source.implicitHeight + 4
            radius: height / 2
            color: Theme.bgSurface
            Text {
                id: source
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                anchors.centerIn: parent
                text: section.sponsorship.sourceLabel || ""
                font.pixelSize: 10
                font.weight: Font.Medium
                color: Theme.textMuted
            }
        }
    }

    Rectangle {
        objectName: "job-detail.sponsorship-evidence"
        visible: (section.sponsorship.evidence || "").length > 0
        Layout.fillWidth: true
        implicitHeight: quote.implicitHeight + 20
        radius: 4
        color: Theme.withOpacity(section.tint, 0.06)
        Rectangle {
            x: 10
            y: 10
            width: 3
            height: quote.implicitHeight
            radius: 1.5
            color: section.tint
        }
        Text {
            id: quote
            x: 21
            y: 10
            width: parent.width - 31
            text: section.sponsorship.evidence || ""
            textFormat: Text.PlainText
            // Named by the sentence found; while the next job's is looked for (on a worker)
            // the quote is hidden and keeps its name, not renamed through an empty one.
            Accessible.role: Accessible.StaticText
            onTextChanged: if (text.length > 0) Accessible.name = text
            Component.onCompleted: Accessible.name = text
            wrapMode: Text.WordWrap
            font.pixelSize: 12
            font.italic: true
            lineHeight: 1.15
            color: Theme.textSecondary
        }
    }

    AbstractButton {
        id: viewInDescription
        objectName: "job-detail.view-in-description"
        visible: (section.sponsorship.evidence || "").length > 0 && section.sponsorship.fromDescription === true
        implicitWidth: viewRow.implicitWidth
        implicitHeight: viewRow.implicitHeight
        onClicked: section.viewInDescription()
        Accessible.name: qsTr("View in Description")
        background: Item { FocusRing { shown: viewInDescription.visualFocus; radius: 4 } }
        contentItem: RowLayout {
            id: viewRow
            spacing: 4
            SymbolImage { name: "arrow.down.doc"; size: 10; color: section.tint }
            Text { textFormat: Text.PlainText; text: qsTr("View in Description"); font.pixelSize: 11; font.weight: Font.DemiBold; color: section.tint }
        }
    }
}

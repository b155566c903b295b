import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The header's capsule: how many people the user knows at the company; a click jumps to them.
AbstractButton {
    id: chip

    property int count
    property string companyName
    // Whether the chip is wanted; it shows once its words are in.
    property bool shown: true

    hoverEnabled: true
    activeFocusOnTab: true
    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 12
    // What a reader hears, taken once the turn's changes are in and only while the chip is
    // wanted where it stands: hidden while the next job's people load, it keeps its words
    // rather than being renamed through their passing count and company, renames a reader
    // queues for nothing. It shows only with its words, so no reader finds it nameless for
    // the turn before they come.
    readonly property string spokenName: qsTr("You know ") + count + " " + (count === 1 ? qsTr("person") : qsTr("people"))
                                         + qsTr(" at ") + companyName + qsTr(". Tap to view connections.")
    property bool hasWords: false
    visible: shown && hasWords
    function takeSpokenName() {
        if (!shown || !parent || !parent.visible)
            return
        Accessible.name = spokenName
        hasWords = true
    }
    onSpokenNameChanged: Qt.callLater(takeSpokenName)
    onShownChanged: {
        if (!shown)
            hasWords = false
        Qt.callLater(takeSpokenName)
    }
    Connections {
        target: chip.parent
        function onVisibleChanged() { Qt.callLater(chip.takeSpokenName) }
    }
    Component.onCompleted: Qt.callLater(takeSpokenName)
    PlainToolTip {
        visible: chip.hovered
        text: !visible ? "" : qsTr("Jump to your ") + chip.count + " " + (chip.count === 1 ? qsTr("connection") : qsTr("connections"))
              + qsTr(" at ") + chip.companyName
    }

    readonly property color brand: Theme.colorFromHex("0A66C2")
    background: Rectangle {
        radius: height / 2
        color: Theme.withOpacity(chip.brand, chip.hovered ? 0.18 : 0.12)
        border.width: chip.visualFocus ? 2 : 1
        border.color: Theme.withOpacity(chip.brand, chip.hovered || chip.visualFocus ? 0.55 : 0.3)
    }
    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 7
            LinkedInLogoImage { size: 16 }
            Text {
                text: chip.count
                textFormat: Text.PlainText
                font: Theme.font(13, Font.Bold)
                color: Theme.textPrimary
            }
            Text {
                text: chip.count === 1 ? qsTr("connection") : qsTr("connections")
                textFormat: Text.PlainText
                font: Theme.font(12)
                color: Theme.textSecondary
            }
            SymbolImage { name: "chevron.down"; size: 9; color: Theme.accent; opacity: chip.hovered ? 1 : 0.6 }
        }
    }
}

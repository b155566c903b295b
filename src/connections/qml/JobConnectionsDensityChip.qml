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

    hoverEnabled: true
    activeFocusOnTab: true
    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 12
    // What a reader hears, taken once the turn's changes are in and only while the chip
    // shows: hidden while the next job's people load, it keeps its words rather than being
    // renamed through their passing count and company, renames a reader queues for nothing.
    readonly property string spokenName: qsTr("You know ") + count + " " + (count === 1 ? qsTr("person") : qsTr("people"))
                                         + qsTr(" at ") + companyName + qsTr(". Tap to view connections.")
    function takeSpokenName() {
        if (visible)
            Accessible.name = spokenName
    }
    onSpokenNameChanged: Qt.callLater(takeSpokenName)
    onVisibleChanged: Qt.callLater(takeSpokenName)
    Component.onCompleted: takeSpokenName()
    PlainToolTip {
        visible: chip.hovered
        text: !visible ? "" : qsTr("Jump to your ") + chip.count + " " + (chip.count === 1 ? qsTr("connection") : qsTr("connections"))
              + qsTr(" at ") + chip.companyName
    }

    readonly property color brand: Theme.colorFromHex("0A66C2")
    background: Rectangle {
        radius: height / 2
        color: Theme.withOpacity(chip.brand, chip.hovered ? 0.18 : 0.12)
        border.width: chip.activeFocus ? 2 : 1
        border.color: Theme.withOpacity(chip.brand, chip.hovered || chip.activeFocus ? 0.55 : 0.3)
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

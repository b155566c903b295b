import QtQuick
import QtQuick.Controls.Basic
import Pellora

// A part a loader makes, holding a sheet that opens as the part is made.
Item {
    property alias sheet: sheet
    Popup {
        id: sheet
        modal: true
        focus: true
        width: 160
        height: 100
        PopupFocusReturn { popup: sheet }
        Button { text: "Done" }
        Component.onCompleted: open()
    }
}

import QtQuick
import QtQuick.Templates as T
import Pellora

// A plain button of the getting-started surfaces (checklist and quick-start card): no
// platform chrome, the caller's label as its content, a ring just outside it while the
// keyboard is on it. Tab reaches it; Return, Enter and Space press it. A click does not
// take the keyboard: the job list keeps its triage keys after a press on the card or panel.
T.AbstractButton {
    id: button

    // The corner radius of the focus ring's shape.
    property real focusRadius: height / 2

    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    padding: 0
    Accessible.role: Accessible.Button
    Accessible.name: text

    background: Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: button.focusRadius + 3
        color: "transparent"
        border.width: 2
        border.color: Theme.accentHover
        visible: button.activeFocus
    }
}

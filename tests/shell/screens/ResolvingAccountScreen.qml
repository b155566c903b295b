import QtQuick
import Pellora

// The resolving-account screen; `showsFailure` picks the state.
Item {
    property alias showsFailure: view.showsFailure

    width: 1200
    height: 800

    ResolvingAccountView {
        id: view
        anchors.fill: parent
    }
}

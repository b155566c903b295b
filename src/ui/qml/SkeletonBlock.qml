import QtQuick
import Pellora
import QtQuick.Layouts

// A grey placeholder shape of content to come, crossed by the shimmer. Give it an
// implicitWidth for a fixed width; without one it takes the width its layout offers.
Rectangle {
    id: block

    property real cornerRadius: 4

    radius: cornerRadius
    color: Theme.bgElevated
    gradient: SkeletonShimmer { base: Theme.bgElevated; running: block.visible && block.opacity > 0 && block.Window.window !== null
                                         && block.Window.window.visibility !== Window.Minimized
                                         && block.Window.window.visibility !== Window.Hidden }
    Layout.fillWidth: implicitWidth <= 0
    Layout.preferredWidth: implicitWidth > 0 ? implicitWidth : -1
    Layout.preferredHeight: implicitHeight
}

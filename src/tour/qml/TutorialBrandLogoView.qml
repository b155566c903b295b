import QtQuick
import Pellora
import Pellora.Core

// A sample company's logo on a white disc, so that dark and light artwork both read on the
// dark window, ringed with the subtle border. The artwork takes 64 % of the disc, its
// proportions kept; an asset with no artwork leaves the disc empty.
Item {
    id: badge

    property string assetName
    property real size: 28

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "white"
    }
    TutorialBrandLogoArtwork {
        anchors.centerIn: parent
        width: badge.size * 0.64
        height: width
        assetName: badge.assetName
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 0.5
        border.color: Theme.borderSubtle
    }
}

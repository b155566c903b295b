pragma Singleton
import QtQuick

// What the tour's drawings share: the asset names of the five sample-company logos (SVGs
// in tour/logos), which every drawing passes to TutorialBrandLogoView, and the desktop's
// standard purple that several drawings tint with.
QtObject {
    readonly property color systemPurple: "#BF5AF2"

    readonly property string paylark: "TourLogoPaylark"
    readonly property string brushloft: "TourLogoBrushloft"
    readonly property string mindarbor: "TourLogoMindarbor"
    readonly property string dealcrest: "TourLogoDealcrest"
    readonly property string cardwick: "TourLogoCardwick"
}

import QtQuick
import Pellora

// The monthly-limit survey in a holder a Loader can make (a popup is no item), over the
// actions of the area it belongs to.
Item {
    id: host

    required property ByRequestActions area
    property alias sheet: limitSheet

    objectName: "connections.limit-host"

    ConnectionActionLimitSurveySheet {
        id: limitSheet
        actions: host.area.model
    }
}

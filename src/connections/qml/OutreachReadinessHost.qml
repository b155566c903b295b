import QtQuick
import Pellora

// The readiness sheet in a holder a Loader can make (a popup is no item), over the actions
// area it belongs to: its person's actions, the company and the job follow the area's.
Item {
    id: host

    required property ByRequestActions area
    property alias sheet: readiness

    objectName: "connections.readiness-host"

    OutreachReadinessSheet {
        id: readiness
        model: host.area.model
        companyName: host.area.companyName
        jobUrl: host.area.jobUrl
        onOpenResume: host.area.openResume()
    }
}

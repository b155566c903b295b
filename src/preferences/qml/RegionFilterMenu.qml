import QtQuick
import Pellora
import Pellora.Core

// Picks the browse regions. `selection` is the owner's list of region server strings; the
// empty list and the full list both mean all regions and look alike. Every choice writes
// `selection` at once; committing and reloading belong to the owner.
Item {
    id: menu

    property var selection: []
    property string accessibilityNamespace: "regionFilter"
    property bool isOpen: false

    readonly property var allRegionKeys: FilterVocabulary.regions.map(r => r.value)
    readonly property bool allSelected: selection.length === 0
                                        || allRegionKeys.every(key => selection.indexOf(key) >= 0)
    readonly property string summary: FilterVocabulary.regionSummary(selection)

    function isChecked(region) { return allSelected || selection.indexOf(region) >= 0 }

    // From all, a click narrows to that region; the last region cannot be removed; adding
    // the eighth gives the full set.
    function toggle(region) {
        if (allSelected)
            selection = [region]
        else if (selection.indexOf(region) >= 0)
            selection = selection.length >= 2 ? selection.filter(r => r !== region) : selection
        else
            selection = selection.concat([region])
    }
    function selectAll() { selection = allRegionKeys.slice() }

    implicitWidth: trigger.implicitWidth
    implicitHeight: trigger.implicitHeight

    FilterMenuTrigger {
        id: trigger
        objectName: menu.accessibilityNamespace + ".trigger"
        symbol: "globe"
        summary: menu.summary
        narrowing: !menu.allSelected
        isOpen: menu.isOpen
        minimumWidth: 120
        Accessible.name: "Location"
        onClicked: menu.isOpen = !menu.isOpen

        FilterMenuPopover {
            id: popover
            objectName: "popover"
            title: qsTr("Regions")
            width: 200
            listMaximumHeight: 260
            allTitle: "All Regions"
            allIdentifier: menu.accessibilityNamespace + ".all"
            allSelected: menu.allSelected
            options: FilterVocabulary.regions
            onAllClicked: menu.selectAll()
            onClosed: menu.isOpen = false
            rowDelegate: FilterMenuRow {
                required property var modelData
                objectName: menu.accessibilityNamespace + ".region." + modelData.value
                title: modelData.title
                ticked: menu.isChecked(modelData.value)
                onClicked: menu.toggle(modelData.value)
            }
        }
    }

    onIsOpenChanged: isOpen ? popover.open() : popover.close()
}

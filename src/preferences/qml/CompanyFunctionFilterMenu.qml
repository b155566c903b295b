import QtQuick
import Pellora
import Pellora.Core

// Picks role families among those a company offers. `selectedFunctions` is the owner's
// set of server strings (order carries no meaning); empty, or the whole catalogue, means
// all. The summary names the chosen families alphabetically.
Item {
    id: menu

    // Server strings of the families the company offers, in row order.
    property var availableFunctions: []
    property var selectedFunctions: []
    property string accessibilityNamespace: "jobFunctionFilter.company"
    property bool isOpen: false

    readonly property var families: {
        const byValue = {}
        for (const family of FilterVocabulary.jobFunctions)
            byValue[family.value] = family
        return byValue
    }
    readonly property var chosen: selectedFunctions.filter(key => families[key] !== undefined)
    readonly property bool allSelected: {
        const picked = new Set(chosen), offered = new Set(availableFunctions)
        return picked.size === 0 || (picked.size === offered.size && [...picked].every(v => offered.has(v)))
    }
    readonly property string summary: {
        if (allSelected)
            return "All Functions"
        const names = [...new Set(chosen)].map(key => families[key].title).sort()
        if (names.length <= 2)
            return names.join(", ")
        return names[0] + ", " + names[1] + " +" + (names.length - 2)
    }

    function isChecked(key) { return allSelected || chosen.indexOf(key) >= 0 }
    function toggle(key) {
        selectedFunctions = FilterVocabulary.nextFunctionSet(chosen, key, availableFunctions)
    }

    implicitWidth: trigger.implicitWidth
    implicitHeight: trigger.implicitHeight

    FilterMenuTrigger {
        id: trigger
        objectName: menu.accessibilityNamespace + ".trigger"
        symbol: "line.3.horizontal.decrease"
        summary: menu.summary
        narrowing: !menu.allSelected
        isOpen: menu.isOpen
        minimumWidth: 140
        Accessible.name: menu.summary
        onClicked: menu.isOpen = !menu.isOpen

        FilterMenuPopover {
            id: popover
            objectName: "popover"
            title: qsTr("Job functions")
            width: 220
            listMaximumHeight: 320
            allTitle: "All Functions"
            allIdentifier: menu.accessibilityNamespace + ".all"
            allSelected: menu.allSelected
            options: menu.availableFunctions.filter(key => menu.families[key] !== undefined)
            onAllClicked: menu.selectedFunctions = []
            onClosed: menu.isOpen = false
            rowDelegate: FilterMenuRow {
                required property string modelData
                readonly property var family: menu.families[modelData]
                objectName: menu.accessibilityNamespace + ".role." + modelData
                title: family.title
                ticked: menu.isChecked(modelData)
                checkedColor: family.color
                showsDot: true
                dotColor: family.color
                onClicked: menu.toggle(modelData)
            }
        }
    }

    onIsOpenChanged: isOpen ? popover.open() : popover.close()
}

import QtQuick
import Pellora
import Pellora.Core

// Picks role families. `selectedFunctions` is the owner's ordered list of server strings;
// the empty list, like a list of the whole catalogue, means all families. Entries are
// compared exactly: one that names no family is never ticked or named, but it keeps the
// list from being empty. Each click writes the list once, at once.
Item {
    id: menu

    property var selectedFunctions: []
    // Server strings of the catalogue, in row order.
    property var availableFunctions: FilterVocabulary.jobFunctions.map(f => f.value)
    property string accessibilityNamespace: "jobFunctionFilter"
    property string allSelectionTitle: "All Functions"
    property string allSelectionMenuTitle: ""
    property bool isOpen: false

    readonly property var families: {
        const byValue = {}
        for (const family of FilterVocabulary.jobFunctions)
            byValue[family.value] = family
        return byValue
    }
    readonly property bool allSelected: selectedFunctions.length === 0
                                        || sameMembers(selectedFunctions, availableFunctions)
    readonly property string summary: {
        if (allSelected)
            return allSelectionTitle
        const names = selectedFunctions.filter(key => families[key] !== undefined).map(key => families[key].title)
        return shortList(names)
    }

    function sameMembers(a, b) {
        const left = new Set(a), right = new Set(b)
        return left.size === right.size && [...left].every(v => right.has(v))
    }
    function shortList(names) {
        if (names.length <= 2)
            return names.join(", ")
        return names[0] + ", " + names[1] + " +" + (names.length - 2)
    }
    function isChecked(key) { return allSelected || selectedFunctions.indexOf(key) >= 0 }
    function toggle(key) {
        selectedFunctions = FilterVocabulary.nextFunctions(selectedFunctions, key, availableFunctions)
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
            allTitle: menu.allSelectionMenuTitle !== "" ? menu.allSelectionMenuTitle : menu.allSelectionTitle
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

import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// A compact filter strip for the top of a job column: search, folder, job type, regions,
// functions and, for internships, levels. It owns no filter state: the host binds every
// value and hears intent through search() (a filter changed, Return, or the clear button)
// and functionToggle(keys) (the function selection, comma-joined).
Rectangle {
    id: toolbar

    property string searchText: ""
    property string statusFilter: "all"
    property string modalityFilter: "full_time"
    property var locationFilters: []
    property var wantedJobFunctions: []
    property var internshipLevels: []
    property bool showsStatusMenu: true

    readonly property var modalityOptions: [
        { id: "full_time", value: "full_time", title: qsTr("Full-Time") },
        { id: "internship", value: "internship", title: qsTr("Internships") },
        { id: "all", value: "all", title: qsTr("All") }
    ]
    readonly property var statusOptions: ["all", "new", "applied", "checkLater", "notInterested"]
    readonly property var levelOptions: ["undergraduate", "graduate", "mba", "not_specified"]
    readonly property string statusTitle: statusFilter === "all" ? qsTr("Status") : titleOf(statusFilter)
    readonly property string levelTitle: internshipLevels.length === 0 ? qsTr("Level") : levelSummary(internshipLevels)

    signal search()
    signal functionToggle(string keys)

    // Changes the host or the user makes after the first display; equal writes are not changes.
    property bool _shown: false
    property var _seen: ({})
    Component.onCompleted: {
        _seen = { locations: JSON.stringify(locationFilters), levels: JSON.stringify(internshipLevels),
                  functions: JSON.stringify(wantedJobFunctions) }
        _shown = true
    }
    function _changed(key, value) {
        const text = JSON.stringify(value)
        if (_seen[key] === text)
            return false
        _seen[key] = text
        return _shown
    }
    onStatusFilterChanged: if (_shown) search()
    onModalityFilterChanged: if (_shown) search()
    onLocationFiltersChanged: if (_changed("locations", locationFilters)) search()
    onInternshipLevelsChanged: if (_changed("levels", internshipLevels)) search()
    onWantedJobFunctionsChanged: if (_changed("functions", wantedJobFunctions)) functionToggle(wantedJobFunctions.join(","))

    function titleOf(filter) {
        return ({ all: qsTr("All"), new: qsTr("New"), applied: qsTr("Applied"), checkLater: qsTr("Check Later"),
                  applying: qsTr("Check Later"), notInterested: qsTr("Not Interested") })[filter] || filter
    }
    function levelName(level) {
        return ({ undergraduate: qsTr("Undergraduate"), graduate: qsTr("Graduate"), mba: qsTr("MBA"),
                  not_specified: qsTr("Not Specified") })[level] || level
    }
    function levelSummary(levels) {
        if (levels.length === 4)
            return qsTr("All Levels")
        return levels.map(levelName).sort().join(", ")
    }
    function toggleLevel(level) {
        internshipLevels = internshipLevels.indexOf(level) >= 0 ? internshipLevels.filter(l => l !== level)
                                                                : internshipLevels.concat([level])
    }

    objectName: "feed.toolbar"
    color: Theme.bgContent
    implicitHeight: rows.implicitHeight + 20

    Column {
        id: rows
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 10
        spacing: 10

        Rectangle {
            width: parent.width
            height: 28
            radius: 4
            color: Theme.bgElevated
            SymbolImage { id: glass; name: "magnifyingglass"; size: 12; color: Theme.textMuted; x: 8; anchors.verticalCenter: parent.verticalCenter }
            TextInput {
                id: field
                objectName: "feed.toolbar.search"
                anchors.left: glass.right
                anchors.leftMargin: 6
                anchors.right: clear.left
                anchors.verticalCenter: parent.verticalCenter
                text: toolbar.searchText
                font: Theme.bodyFont
                color: Theme.textPrimary
                clip: true
                onTextEdited: toolbar.searchText = text
                onAccepted: toolbar.search()
                Text {
                    visible: field.text.length === 0
                    text: "Try: \"Product manager in Fintech\""
                    textFormat: Text.PlainText
                    font: Theme.bodyFont
                    color: Theme.textMuted
                }
            }
            ToolButton {
                id: clear
                objectName: "feed.toolbar.clear"
                visible: toolbar.searchText.length > 0
                width: visible ? 24 : 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                contentItem: SymbolImage { name: "xmark.circle.fill"; size: 12; color: Theme.textMuted }
                onClicked: {
                    toolbar.searchText = ""
                    toolbar.search()
                }
            }
        }

        Row {
            spacing: 10
            ToolButton {
                id: statusButton
                objectName: "feed.toolbar.status"
                visible: toolbar.showsStatusMenu
                text: toolbar.statusTitle
                font.pixelSize: 11
                font.weight: Font.DemiBold
                palette.buttonText: toolbar.statusFilter === "all" ? Theme.textMuted : Theme.accent
                onClicked: statusMenu.popup()
                Menu {
                    id: statusMenu
                    PopupFocusReturn { popup: statusMenu }
                    Repeater {
                        model: toolbar.statusOptions
                        MenuItem {
                            required property string modelData
                            objectName: "feed.toolbar.status." + modelData
                            text: toolbar.titleOf(modelData)
                            onTriggered: toolbar.statusFilter = modelData
                        }
                    }
                }
            }
            BrowseFilterSegmentedControl {
                options: toolbar.modalityOptions
                selection: toolbar.modalityFilter
                onSelectionChanged: if (selection !== toolbar.modalityFilter) toolbar.modalityFilter = selection
            }
        }

        Row {
            spacing: 8
            RegionFilterMenu {
                accessibilityNamespace: "regionFilter"
                selection: toolbar.locationFilters
                onSelectionChanged: if (JSON.stringify(selection) !== JSON.stringify(toolbar.locationFilters)) toolbar.locationFilters = selection
            }
            FunctionFilterMenu {
                accessibilityNamespace: "jobFunctionFilter"
                allSelectionTitle: qsTr("All Functions")
                selectedFunctions: toolbar.wantedJobFunctions
                onSelectedFunctionsChanged: if (JSON.stringify(selectedFunctions) !== JSON.stringify(toolbar.wantedJobFunctions)) toolbar.wantedJobFunctions = selectedFunctions
            }
            ToolButton {
                objectName: "feed.toolbar.level"
                visible: toolbar.modalityFilter === "internship"
                text: toolbar.levelTitle
                font.pixelSize: 11
                font.weight: Font.DemiBold
                palette.buttonText: toolbar.internshipLevels.length === 0 ? Theme.textMuted : Theme.accent
                onClicked: levelMenu.popup()
                Menu {
                    id: levelMenu
                    objectName: "feed.toolbar.level-menu"
                    PopupFocusReturn { popup: levelMenu }
                    Repeater {
                        model: toolbar.levelOptions
                        MenuItem {
                            required property string modelData
                            readonly property bool chosen: toolbar.internshipLevels.indexOf(modelData) >= 0
                            objectName: "feed.toolbar.level." + modelData
                            text: toolbar.levelName(modelData)
                            // Ticked, and read as checked, while the level is chosen.
                            checkable: true
                            checked: chosen
                            // Qt tells a reader only of the ticks it makes itself.
                            Accessible.checkable: true
                            Accessible.checked: chosen
                            onTriggered: toolbar.toggleLevel(modelData)
                        }
                    }
                    MenuItem {
                        visible: toolbar.internshipLevels.length > 0
                        height: visible ? implicitHeight : 0
                        text: qsTr("Clear Levels")
                        onTriggered: toolbar.internshipLevels = []
                    }
                }
            }
        }
    }
}

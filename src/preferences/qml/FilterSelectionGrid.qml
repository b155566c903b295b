import QtQuick
import QtQuick.Layouts
import Pellora

// A grid of selection rows in as many columns of at least `minimumColumnWidth` as fit.
// `options` are {value, title}; a row is selected when `selection` holds its value (or,
// with `emptyMeansAll`, when `selection` is empty). Rows are named `identifierPrefix` and
// their value when a prefix is given.
GridLayout {
    id: grid

    property real minimumColumnWidth: 150
    property var options: []
    property var selection: []
    property bool emptyMeansAll: false
    property string identifierPrefix

    signal toggled(string value)

    columnSpacing: 8
    rowSpacing: 8
    columns: Math.max(1, Math.floor((width + columnSpacing) / (minimumColumnWidth + columnSpacing)))

    Repeater {
        model: grid.options
        FilterControlRoomSelectionRow {
            required property var modelData
            objectName: grid.identifierPrefix.length > 0 ? grid.identifierPrefix + modelData.value : ""
            Layout.fillWidth: true
            Layout.preferredWidth: grid.minimumColumnWidth
            title: modelData.title
            selected: (grid.emptyMeansAll && grid.selection.length === 0) || grid.selection.indexOf(modelData.value) >= 0
            onClicked: grid.toggled(modelData.value)
        }
    }
}

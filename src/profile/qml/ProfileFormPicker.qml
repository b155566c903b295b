import QtQuick
import QtQuick.Layouts
import Pellora

// A picker of one fixed answer list, led by "Select..." for no answer. A stored text that
// names no choice selects none and stays until the user picks one.
ApplicationProfilePicker {
    id: picker

    property var choices: []
    // The stored answer; undefined or "" when there is none.
    property var storedValue

    signal chosen(string value)

    model: [{ value: "", label: qsTr("Select...") }].concat(choices.map(c => ({ value: c, label: c })))
    currentIndex: {
        if (storedValue === undefined || storedValue === "")
            return 0
        const found = choices.indexOf(storedValue)
        return found >= 0 ? found + 1 : -1
    }
    Layout.maximumWidth: 200
    Layout.preferredWidth: 200
    onActivated: index => chosen(model[index].value)
}

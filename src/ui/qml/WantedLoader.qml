import QtQuick

// A part loaded by address while `wanted`, made afresh each time it is wanted again and
// unloaded when it is not: its code is read only once it is first wanted. `initialProperties`
// are handed to each part it makes.
// A part that shows a sheet (its `sheet`) has it closed before the part goes: a popup gives
// the keys back to what opened it as it closes, and one taken away open gives nothing back.
Loader {
    property bool wanted: false
    property url address
    property var initialProperties: ({})

    function follow() {
        if (wanted) {
            setSource(address, initialProperties)
            return
        }
        if (item && item.sheet && item.sheet.visible)
            item.sheet.close()
        source = ""
    }
    onWantedChanged: follow()
    Component.onCompleted: if (wanted) follow()
}

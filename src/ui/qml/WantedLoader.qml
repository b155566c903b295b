import QtQuick

// A part loaded by address while `wanted`, made afresh each time it is wanted again and
// unloaded when it is not: its code is read only once it is first wanted. `initialProperties`
// are handed to each part it makes.
Loader {
    property bool wanted: false
    property url address
    property var initialProperties: ({})

    function follow() {
        if (wanted)
            setSource(address, initialProperties)
        else
            source = ""
    }
    onWantedChanged: follow()
    Component.onCompleted: if (wanted) follow()
}

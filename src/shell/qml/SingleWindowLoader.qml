import QtQuick

// A SingleWindow made on its first opening and kept afterwards (so it opens where and as
// the user left it). `item` is null until then.
Loader {
    id: loader

    property Component window

    active: false
    sourceComponent: window

    function open() {
        active = true
        item.open()
    }
}

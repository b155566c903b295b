import QtQuick

// A pane loaded by address the first time `shown` is true and kept from then on, so its code
// is read only once it is first needed and its state outlives being hidden. Its owner
// decides whether it is visible.
Loader {
    property bool shown: false
    // Resolved against the owner's file; handed with `paneProperties` to each pane it makes.
    property url paneUrl
    property var paneProperties: ({})

    active: false
    onShownChanged: if (shown) active = true
    Component.onCompleted: {
        setSource(paneUrl, paneProperties)
        if (shown)
            active = true
    }
}

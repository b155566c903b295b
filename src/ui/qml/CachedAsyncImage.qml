import QtQuick
import Pellora
import Pellora.Core

// A remote picture (a company logo) from the process-wide image cache, else from `url`,
// else from `fallbackUrl`; only http and https addresses are fetched. The placeholder
// shows until the picture has loaded, and again while a new `url` loads. It adds no frame,
// clipping or animation: callers size and clip it.
Item {
    id: image

    property url url
    property url fallbackUrl
    property Component placeholder
    // Fill the item (cropping) instead of fitting inside it.
    property bool fill: false
    readonly property int phase: view.phase
    readonly property bool loaded: view.phase === CachedImageLoader.Success

    implicitWidth: 24
    implicitHeight: 24

    CachedImageView {
        id: view
        anchors.fill: parent
        url: image.url
        fallbackUrl: image.fallbackUrl
        fill: image.fill
        visible: image.loaded
    }

    Loader {
        objectName: "placeholder"
        anchors.fill: parent
        active: !image.loaded && image.placeholder !== null
        sourceComponent: image.placeholder
    }
}

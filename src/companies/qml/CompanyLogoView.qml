import QtQuick
import Pellora

// A company's logo in a square of `size`: the picture from `url` (or `fallbackURL`), and the
// company's initial on a quiet tile until it has loaded or when there is none. Long lists
// make many of these, so it is three plain items: the tile, the picture and the initial,
// which shows whenever the picture does not (no loader or component made per logo).
Item {
    id: logo

    property url url
    property url fallbackURL
    property string companyName
    property real size: 34

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: Math.round(logo.size * 0.22)
        color: Theme.bgElevated
        border.color: Theme.borderSubtle
    }
    // The picture draws inside its own bounds, inset from the tile's border.
    CachedImageView {
        id: picture
        anchors.fill: parent
        anchors.margins: 3
        url: logo.url
        fallbackUrl: logo.fallbackURL
        visible: phase === CachedImageLoader.Success
    }
    Text {
        objectName: "placeholder"
        anchors.fill: parent
        visible: !picture.visible
        text: NameInitial.of(logo.companyName)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: Theme.font(Math.round(logo.size * 0.42), Font.DemiBold)
        color: Theme.textSecondary
    }
}

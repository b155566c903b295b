import QtQuick
import Pellora

// A company's logo in a square of `size`: the picture from `url` (or `fallbackURL`), and the
// company's initial on a quiet tile until it has loaded or when there is none.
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
        clip: true

        CachedAsyncImage {
            anchors.fill: parent
            anchors.margins: 3
            url: logo.url
            fallbackUrl: logo.fallbackURL
            placeholder: Component {
                Text {
                    text: logo.companyName.trim().charAt(0).toUpperCase()
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: Theme.font(Math.round(logo.size * 0.42), Font.DemiBold)
                    color: Theme.textSecondary
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Shapes

// The Apple mark of the "Sign in with Apple" button, drawn as a path (the symbol font has
// no brand marks). `size` is the height of the mark.
Item {
    id: logo

    property real size: 14
    property color color: "white"

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true
    layer.enabled: true
    layer.samples: 4

    Shape {
        width: 24
        height: 24
        scale: logo.size / 24
        transformOrigin: Item.TopLeft

        ShapePath {
            strokeWidth: -1
            fillColor: logo.color
            PathSvg {
                path: "M 12 7.4 C 10.6 6.6 8.6 6.3 7 6.9 C 4.6 7.8 3.3 10.2 3.4 13 C 3.5 16.6 5.4 20.6 7.6 21.6 "
                      + "C 8.9 22.2 10 21.4 12 21.3 C 14 21.4 15.1 22.2 16.4 21.6 C 18 20.8 19.6 18.2 20.4 16.1 "
                      + "C 18.4 15.3 17.1 13.5 17.1 11.4 C 17.1 9.6 18.1 8.4 19.3 7.7 C 18.3 6.6 16.8 6.3 15.6 6.4 "
                      + "C 14.2 6.5 13.2 7.1 12 7.4 Z "
                      + "M 12.2 5.9 C 12.1 4.2 13.3 2.6 15.4 2.2 C 15.5 3.9 14.2 5.6 12.2 5.9 Z"
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Pellora

// The frame of every tour step: a tinted badge with the step's symbol, the title, the
// subtitle wrapped over as many centred lines as it needs, and the step's own content below.
ColumnLayout {
    id: frame

    property string icon
    property color iconColor: Theme.accent
    property string title
    property string subtitle
    // The step's drawing or practice.
    property alias content: contentLoader.sourceComponent
    // Extra room above the content (the practice asks for 8).
    property real contentTopSpacing: 0
    readonly property Item contentItem: contentLoader.item

    spacing: 20

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 56
        implicitHeight: 56
        radius: 28
        color: Theme.withOpacity(frame.iconColor, 0.15)
        SymbolImage {
            anchors.centerIn: parent
            name: frame.icon
            size: 24
            color: frame.iconColor
        }
    }
    Text {
        objectName: "feature-tutorial-title"
        Layout.fillWidth: true
        text: frame.title
        textFormat: Text.PlainText
        Accessible.role: Accessible.Heading
        Accessible.name: text
        font: Theme.onboardingTitle
        color: Theme.textPrimary
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
    Text {
        objectName: "feature-tutorial-subtitle"
        Layout.fillWidth: true
        text: frame.subtitle
        textFormat: Text.PlainText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        font: Theme.onboardingSubtitle
        color: Theme.textSecondary
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
    Loader {
        id: contentLoader
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: frame.contentTopSpacing
    }
}

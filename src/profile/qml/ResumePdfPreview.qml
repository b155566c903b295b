import QtQuick
import Pellora
import Pellora.Core

// The preview of one resume PDF: the "PREVIEW" heading over its pages, drawn at the
// view's width one under another with a gap between them, in a 500-high scrolling area.
// Bytes that are not a PDF leave the area empty.
Column {
    id: preview

    property alias pdfData: document.data

    spacing: 8

    ResumePdfDocument { id: document }

    Text {
        text: qsTr("PREVIEW")
        textFormat: Text.PlainText
        font.family: Theme.captionFont.family
        font.pixelSize: Theme.captionFont.pixelSize
        font.weight: Font.Medium
        color: Theme.textMuted
    }
    Rectangle {
        width: preview.width
        height: 500
        radius: 8
        color: Theme.bgSurface
        clip: true

        ListView {
            id: pages
            objectName: "resume.preview.pages"
            anchors.fill: parent
            spacing: 8
            model: document.pageCount
            boundsBehavior: Flickable.StopAtBounds
            delegate: Image {
                required property int index
                width: ListView.view.width
                height: Math.round(width * document.pageAspect(index))
                asynchronous: true
                cache: false
                fillMode: Image.PreserveAspectFit
                sourceSize.width: width
                source: "image://resumepdf/" + document.key + "/" + index
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic

// A tool tip that draws its text as plain text. The attached ToolTip (ToolTip.text) reads
// its text as rich text when it looks like markup, so a tip that can carry a server's text
// (a company name, a match reason) is one of these instead:
//     PlainToolTip { visible: hover.hovered; text: job.companyName }
ToolTip {
    id: tip
    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        font: tip.font
        wrapMode: Text.Wrap
        color: tip.palette.toolTipText
    }
}

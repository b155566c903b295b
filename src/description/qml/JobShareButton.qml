import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// The "Share" button of the job detail header and the dialog it opens: the job's card,
// then its public link ready to copy or e-mail, or, when no link can be made, a retry and
// the posting's original address.
//
// In:  share (the job's JobShareViewModel; the pane makes a new one per job).
// Out: nothing; links leave through the clipboard or the link gate.
Item {
    id: root

    property JobShareViewModel share: null
    property bool reduceMotion: Theme.prefersReducedMotion

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    AbstractButton {
        id: button
        objectName: "job-sharing.open"
        text: qsTr("Share")
        hoverEnabled: true
        implicitWidth: shareRow.implicitWidth + 20
        implicitHeight: shareRow.implicitHeight + 12
        Accessible.name: qsTr("Share this job")
        ToolTip.text: qsTr("Share this job")
        ToolTip.visible: hovered
        onClicked: root.share.open()
        background: Rectangle {
            radius: 4
            color: Theme.withOpacity(Theme.textSecondary, button.hovered ? 0.16 : 0.08)
            border.width: button.visualFocus ? 2 : 1
            border.color: button.visualFocus ? Theme.keyboardFocus : Theme.withOpacity(Theme.textSecondary, 0.25)
        }
        contentItem: Item {
            Row {
                id: shareRow
                anchors.centerIn: parent
                spacing: 5
                SymbolImage { name: "square.and.arrow.up"; size: 11; color: Theme.textSecondary; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    textFormat: Text.PlainText
                    text: button.text
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: Theme.textSecondary
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    Connections {
        target: root.share
        function onPresentedChanged() {
            if (root.share.presented)
                dialog.open()
            else
                dialog.close()
        }
    }

    SheetDialog {
        id: dialog
        title: qsTr("Share job")
        width: 500
        padding: 24
        closePolicy: Popup.CloseOnEscape
        onClosed: if (root.share && root.share.presented) root.share.close()
        background: Rectangle { color: Theme.bgContent; radius: Theme.radiusLG }

        // The relative dates stay current while the dialog is open.
        Timer {
            interval: 30000
            repeat: true
            running: dialog.visible
            onTriggered: root.share.refreshRecency()
        }

        // Made while the dialog shows: the pane makes a new share model for every job it
        // opens, and a closed dialog need not build its card and rows for each of them.
        contentItem: Loader {
            active: dialog.visible
            sourceComponent: Column {
                spacing: 20

                Row {
                    width: parent.width
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width - close.width
                        anchors.verticalCenter: parent.verticalCenter
                        text: dialog.title
                        font: Theme.font(18, Font.DemiBold)
                        color: Theme.textPrimary
                    }
                    Button {
                        id: close
                        objectName: "job-sharing.close"
                        text: "\u2715"
                        flat: true
                        Accessible.name: qsTr("Close")
                        onClicked: root.share.close()
                    }
                }

                // The job card.
                Rectangle {
                    width: parent.width
                    height: card.implicitHeight + 40
                    radius: Theme.radiusLG
                    color: Theme.bgBase
                    border.color: Theme.borderDefault

                    Column {
                        id: card
                        x: 20
                        y: 20
                        width: parent.width - 40
                        spacing: 16

                        CompanyLogoView {
                            objectName: "job-sharing.logo"
                            size: 48
                            url: root.share ? root.share.companyLogoUrl : ""
                            companyName: root.share ? root.share.companyName : ""
                            Accessible.role: Accessible.Graphic
                            Accessible.name: qsTr("Company logo")
                        }

                        Column {
                            width: parent.width
                            spacing: 8
                            Text {
                                width: parent.width
                                text: root.share ? root.share.title : ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: Theme.font(20, Font.DemiBold)
                                color: Theme.textPrimary
                            }
                            Text {
                                width: parent.width
                                text: root.share ? root.share.companyLine : ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: Theme.font(13)
                                color: Theme.textSecondary
                            }
                        }

                        Rectangle { width: parent.width; height: 1; color: Theme.borderDefault }

                        Column {
                            width: parent.width
                            spacing: 12
                            Text {
                                textFormat: Text.PlainText
                                visible: root.share ? !root.share.hasDateRows : false
                                text: qsTr("Posting date unavailable")
                                font: Theme.captionFont
                                color: Theme.textSecondary
                            }
                            Repeater {
                                model: root.share ? root.share.recencyRows : []
                                delegate: Column {
                                    required property var modelData
                                    spacing: 4
                                    Text {
                                        text: modelData.relative
                                        textFormat: Text.PlainText
                                        font: Theme.font(13, Font.DemiBold)
                                        color: Theme.textPrimary
                                    }
                                    Text {
                                        objectName: "job-sharing.date." + modelData.label
                                        text: modelData.absolute
                                        textFormat: Text.PlainText
                                        font: Theme.captionFont
                                        color: Theme.textSecondary
                                    }
                                }
                            }
                        }
                    }
                }

                // The action area: preparing, ready or unavailable.
                Item {
                    width: parent.width
                    height: Math.max(92, area.implicitHeight)
                    readonly property string state: root.share ? root.share.viewState : "preparing"

                    Column {
                        id: area
                        width: parent.width
                        spacing: 12

                        Row {
                            objectName: "job-sharing.preparing"
                            visible: parent.parent.state === "preparing"
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 10
                            BusyIndicator { width: 20; height: 20; running: parent.visible }
                            Text { textFormat: Text.PlainText; text: qsTr("Preparing link\u2026"); font: Theme.font(13); color: Theme.textSecondary }
                        }

                        Text {
                            textFormat: Text.PlainText
                            visible: parent.parent.state === "unavailable"
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: qsTr("The shared job link isn\u2019t available. You can retry or share the original posting.")
                            font: Theme.font(13)
                            color: Theme.textSecondary
                        }

                        TextField {
                            objectName: "job-sharing.url"
                            readonly property string shown: parent.parent.state === "ready" ? root.share.linkUrl
                                                           : (root.share ? root.share.originalUrl : "")
                            visible: parent.parent.state !== "preparing" && shown.length > 0
                            width: parent.width
                            readOnly: true
                            selectByMouse: true
                            placeholderText: qsTr("Job link")
                            text: shown
                            font: Theme.captionFont
                        }

                        Row {
                            visible: parent.parent.state !== "preparing"
                            width: parent.width
                            spacing: 10

                            Button {
                                objectName: "job-sharing.retry"
                                visible: parent.parent.parent.state === "unavailable"
                                text: qsTr("Retry")
                                onClicked: root.share.prepare()
                            }
                            // Its caption and symbol tell whether the link is on the clipboard.
                            Button {
                                id: copyButton
                                objectName: "job-sharing.copy"
                                readonly property bool original: parent.parent.parent.state === "unavailable"
                                readonly property string target: original ? root.share.originalUrl : root.share.linkUrl
                                readonly property string symbol: root.share.copied ? "checkmark" : "doc.on.doc"
                                visible: target.length > 0
                                text: root.share.copied ? qsTr("Copied")
                                                        : original ? qsTr("Copy original link") : qsTr("Copy link")
                                onClicked: root.share.copy(target)
                                contentItem: Item {
                                    implicitWidth: copyFace.implicitWidth
                                    implicitHeight: copyFace.implicitHeight
                                    Row {
                                        id: copyFace
                                        anchors.centerIn: parent
                                        spacing: 6
                                        SymbolImage {
                                            objectName: "job-sharing.copy-symbol"
                                            name: copyButton.symbol
                                            size: 12
                                            color: copyButton.palette.buttonText
                                            anchors.verticalCenter: parent.verticalCenter
                                        }
                                        Text {
                                            text: copyButton.text
                                            textFormat: Text.PlainText
                                            font: copyButton.font
                                            color: copyButton.palette.buttonText
                                            anchors.verticalCenter: parent.verticalCenter
                                        }
                                    }
                                }
                            }
                            Button {
                                objectName: "job-sharing.email"
                                visible: root.share ? root.share.canEmail : false
                                text: qsTr("E-mail\u2026")
                                onClicked: root.share.email()
                            }
                        }

                        Text {
                            textFormat: Text.PlainText
                            visible: root.share ? parent.parent.state === "unavailable" && root.share.copied : false
                            text: qsTr("Original link copied")
                            font: Theme.captionFont
                            color: Theme.textSecondary
                        }
                    }
                }
            }
        }
    }
}

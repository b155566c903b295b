import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The triage strip of the detail pane: the buttons of the job's status, the company call to
// action of a listing that is gone, and the original link (or "URL not available"). Taps go
// to the owner; a keyboard triage elsewhere flashes the matching button for 300 ms.
Rectangle {
    id: bar

    required property var job
    property bool isNoLongerAvailable: false
    property bool showCompanyJobsCTA: false
    property string flashedAction: ""
    property string hoveredAction: ""
    readonly property bool wide: width >= 520
    readonly property string linkKeys: ShortcutCatalog.keysText("open-original")
    // The job's triage buttons, replaced only when they differ: the next job of the same
    // status keeps the buttons already made instead of building them again on its key. No
    // job (the pane hides the bar while the next one loads) keeps them too.
    property var triageButtons: []

    onJobChanged: syncTriageButtons()
    Component.onCompleted: syncTriageButtons()
    function syncTriageButtons() {
        const next = bar.job.triageButtons
        if (next === undefined)
            return
        if (JSON.stringify(next) !== JSON.stringify(bar.triageButtons))
            bar.triageButtons = next
    }

    signal actionTapped(string action)
    signal openBrowser()
    signal viewCompanyJobs()

    objectName: "job-detail.actions-bar"
    color: Theme.bgElevated
    implicitHeight: (wide ? row.implicitHeight : flow.implicitHeight) + 20

    Connections {
        target: AppEvents
        function onPelloraActionFlash(userInfo) {
            const action = userInfo ? userInfo.action : undefined
            if (typeof action !== "string" || ["apply_now", "confirm_applied", "check_later", "not_interested", "undo"].indexOf(action) < 0)
                return
            bar.flashedAction = action
            // Not restarted: the flash ends 300 ms after the first of several close flashes.
            if (!flashReset.running)
                flashReset.start()
        }
    }
    Timer {
        id: flashReset
        objectName: "job-detail.flash-reset"
        interval: 300
        onTriggered: bar.flashedAction = ""
    }

    component TriageButton: AbstractButton {
        id: button
        required property var modelData
        readonly property color tint: JobDetailTheme.tone(modelData.tone)
        readonly property bool flashed: bar.flashedAction === modelData.action && !MotionPreferences.prefersReducedMotion
        objectName: "job-detail.action." + modelData.action
        hoverEnabled: true
        implicitWidth: content.implicitWidth + 20
        implicitHeight: content.implicitHeight + 10
        scale: flashed ? 1.06 : 1.0
        Behavior on scale { enabled: !MotionPreferences.prefersReducedMotion; SpringAnimation { spring: 5; damping: 0.6 } }
        Accessible.name: modelData.title + qsTr(" job")
        Accessible.description: qsTr("Keyboard shortcut ") + modelData.keys
        ToolTip.visible: hovered
        ToolTip.text: modelData.title + " (" + modelData.keys + ")"
        onHoveredChanged: bar.hoveredAction = hovered ? modelData.action : (bar.hoveredAction === modelData.action ? "" : bar.hoveredAction)
        onClicked: bar.actionTapped(modelData.action)
        // The second click of a double-click belongs to the first, which has already changed
        // the job: acting on it would triage the next job of the list (this button is kept
        // for it) or run the button that took this one's place. While this signal is handled,
        // the button sends no clicked() for the release that ends a double-click.
        onDoubleClicked: {}
        // The ring shows where Tab has reached; a click leaves the button as it was.
        background: Rectangle {
            radius: 4
            color: Theme.withOpacity(button.tint, button.hovered ? 0.22 : (button.flashed ? 0.3 : 0.1))
            border.width: button.visualFocus ? 2 : 1
            border.color: button.visualFocus ? Theme.keyboardFocus
                                             : button.hovered ? Theme.withOpacity(button.tint, 0.4) : "transparent"
            Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }
        }
        contentItem: Item {
            implicitWidth: content.implicitWidth
            implicitHeight: content.implicitHeight
            RowLayout {
                id: content
                anchors.centerIn: parent
                spacing: 4
                SymbolImage { name: button.modelData.symbol; size: 11; color: button.tint }
                Text { textFormat: Text.PlainText; text: button.modelData.title; font: Theme.captionFont; color: button.tint }
                KeyBadge { keys: button.modelData.keys }
            }
        }
    }

    component KeyBadge: Rectangle {
        property string keys
        implicitWidth: keyText.implicitWidth + 6
        implicitHeight: keyText.implicitHeight + 2
        radius: 2
        color: Theme.withOpacity(Theme.bgSurface, 0.5)
        Text {
            id: keyText
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: parent.keys
            font.family: Theme.monoFontFamily
            font.pixelSize: 9
            font.weight: Font.Medium
            color: Theme.textMuted
        }
    }

    component CompanyJobsButton: AbstractButton {
        id: cta
        objectName: "job-detail.company-jobs"
        visible: bar.isNoLongerAvailable && bar.showCompanyJobsCTA
        implicitWidth: visible ? ctaRow.implicitWidth + 16 : 0
        implicitHeight: ctaRow.implicitHeight + 10
        // The reader's words follow the job only while the button shows: hidden for most
        // jobs, it would be renamed with each one, a burst a reader queues for nothing.
        readonly property string companyName: visible ? bar.job.companyName || "" : ""
        Accessible.name: visible ? qsTr("View open roles at ") + companyName : ""
        Accessible.description: visible ? qsTr("Shows other open jobs at ") + companyName : ""
        PlainToolTip { visible: cta.hovered; text: visible ? qsTr("View open roles at ") + cta.companyName : "" }
        onClicked: bar.viewCompanyJobs()
        background: Rectangle {
            radius: 4
            color: Theme.accent
            border.width: cta.visualFocus ? 2 : 0
            border.color: Theme.keyboardFocus
        }
        // The company's name is the server's: where the bar is short of room it is cut
        // short, and the original link beside it stays in the bar.
        contentItem: Item {
            RowLayout {
                id: ctaRow
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - 16)
                x: (parent.width - width) / 2
                spacing: 4
                SymbolImage { name: "building.2"; size: 12; color: Theme.textPrimary }
                Text {
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    text: qsTr("View open roles at ") + bar.job.companyName
                    font: Theme.captionFont
                    color: Theme.textPrimary
                }
            }
        }
    }

    component LinkButton: AbstractButton {
        id: link
        objectName: "job-detail.open-link"
        visible: bar.job.hasUsableLink === true
        hoverEnabled: true
        implicitWidth: visible ? linkRow.implicitWidth + 16 : 0
        implicitHeight: linkRow.implicitHeight + 10
        readonly property color ink: bar.isNoLongerAvailable ? Theme.textMuted : Theme.textSecondary
        Accessible.name: bar.isNoLongerAvailable ? qsTr("Open original job link") : qsTr("Open job in browser")
        Accessible.description: qsTr("Opens the original job posting in your default browser")
        ToolTip.visible: hovered
        ToolTip.text: (bar.isNoLongerAvailable ? qsTr("Original link (") : qsTr("Open in browser (")) + bar.linkKeys + ")"
        onClicked: bar.openBrowser()
        background: Rectangle {
            radius: 4
            color: bar.isNoLongerAvailable ? "transparent" : Theme.withOpacity(Theme.bgSurface, 0.5)
            border.width: link.visualFocus ? 2 : 1
            border.color: link.visualFocus ? Theme.keyboardFocus : bar.isNoLongerAvailable ? Theme.borderDefault : "transparent"
        }
        contentItem: Item {
            RowLayout {
                id: linkRow
                anchors.centerIn: parent
                spacing: 4
                SymbolImage { name: "arrow.up.right.square"; size: 12; color: link.ink }
                Text { textFormat: Text.PlainText; text: bar.isNoLongerAvailable ? qsTr("Original link") : qsTr("Open"); font: Theme.captionFont; color: link.ink }
                KeyBadge { keys: bar.linkKeys }
            }
        }
    }

    component NoLinkNote: RowLayout {
        objectName: "job-detail.no-link"
        visible: bar.job.hasUsableLink !== true
        spacing: 4
        SymbolImage { name: "safari"; size: 12; color: Theme.textMuted }
        Text { textFormat: Text.PlainText; text: qsTr("URL not available"); font: Theme.captionFont; color: Theme.textMuted }
    }

    RowLayout {
        id: row
        visible: bar.wide
        x: 16
        y: 10
        width: bar.width - 32
        spacing: 8
        // The buttons come and go in a positioner: a row layout hidden while its repeated
        // buttons were taken away kept them in its arrangement and read them on its next resize.
        Row {
            spacing: 8
            Repeater {
                model: bar.wide ? bar.triageButtons : []
                delegate: TriageButton {}
            }
        }
        Item { Layout.fillWidth: true }
        CompanyJobsButton {
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
        }
        LinkButton {}
        NoLinkNote {}
    }

    FlowLayout {
        id: flow
        visible: !bar.wide
        x: 16
        y: 10
        width: bar.width - 32
        spacing: 8
        Repeater {
            model: bar.wide ? [] : bar.triageButtons
            delegate: TriageButton {}
        }
        CompanyJobsButton {}
        LinkButton {}
        NoLinkNote {}
    }
}

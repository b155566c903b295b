import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// The strips between the filter bar and the rows: the error or refreshing strip, the count
// of new jobs, the sort hint and the quick-start card, each present only when it applies.
Column {
    id: banners

    required property JobListController controller
    required property var appState
    readonly property JobFeedViewModel feed: controller.feed

    signal navigateSection(string section)

    width: parent ? parent.width : 0

    Rectangle {
        objectName: "feed.error-banner"
        visible: banners.feed.count > 0 && banners.feed.hasError
        width: parent.width
        height: visible ? 28 : 0
        color: Theme.withOpacity(Theme.warning, 0.08)
        SymbolImage {
            id: errorSymbol
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "exclamationmark.triangle.fill"
            color: Theme.warning
            size: 11
        }
        // The server's words, on one line between the symbol and Retry, cut short there.
        Text {
            objectName: "feed.error-banner.message"
            anchors.left: errorSymbol.right
            anchors.leftMargin: 8
            anchors.right: retry.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: banners.feed.errorMessage
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 11
            font.weight: Font.Medium
            color: Theme.textSecondary
        }
        Button {
            id: retry
            objectName: "feed.error-banner.retry"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            text: qsTr("Retry")
            font.pixelSize: 11
            onClicked: banners.feed.startRetryAfterFailure()
        }
    }

    Rectangle {
        objectName: "feed.refreshing-banner"
        visible: banners.feed.count > 0 && !banners.feed.hasError && banners.feed.isRefreshing
        width: parent.width
        height: visible ? 26 : 0
        color: Theme.bgContent
        Row {
            anchors.fill: parent
            anchors.leftMargin: 12
            spacing: 8
            BusyIndicator { running: parent.parent.visible; width: 14; height: 14; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Refreshing jobs...")
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Theme.textMuted
            }
        }
    }

    Rectangle {
        objectName: "feed.new-jobs-banner"
        visible: banners.controller.newJobsBannerText.length > 0
        width: parent.width
        height: visible ? 28 : 0
        color: Theme.withOpacity(Theme.accent, 0.08)
        Row {
            anchors.fill: parent
            anchors.leftMargin: 12
            spacing: 6
            SymbolImage { name: "sparkles"; color: Theme.accent; size: 12; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: banners.controller.newJobsBannerText
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Theme.accent
            }
        }
    }

    Rectangle {
        objectName: "feed.resume-banner"
        visible: banners.controller.showsResumeBanner
        width: parent.width
        height: visible ? 34 : 0
        color: Theme.withOpacity(Theme.accent, 0.06)
        Row {
            anchors.fill: parent
            anchors.leftMargin: 12
            spacing: 10
            SymbolImage { name: "doc.text.magnifyingglass"; color: Theme.accent; size: 14; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 24 - resumeButton.width - 12
                elide: Text.ElideRight
                text: qsTr("Upload your resume to see match scores for every job.")
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
            }
        }
        Button {
            id: resumeButton
            objectName: "feed.resume-banner.open"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            text: qsTr("Go to Resume →")
            font: Theme.captionFont
            onClicked: banners.navigateSection("resume")
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.borderSubtle }
    }

    Text {
        objectName: "feed.sort-hint"
        visible: text.length > 0
        width: parent.width
        leftPadding: 12
        rightPadding: 12
        topPadding: 4
        bottomPadding: 4
        text: banners.controller.sortHint
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.Medium
        color: Theme.textMuted
    }

    // The first-minute guide, only in New Jobs and until it is hidden or done; it fades in
    // moving down from the top edge, and out the same way (at once under reduced motion).
    // A folder switch replaces the whole column at once, the guide with it: sliding it
    // there would show New Jobs' guide over another folder's rows, and resize the rows' list
    // on every frame of the slide.
    Item {
        id: quickStartSlot
        readonly property bool present: banners.controller.section === "newJobs" && banners.appState !== null
                                        && banners.appState !== undefined && !banners.appState.hasDismissedQuickStart
        readonly property real presentHeight: present ? quickStart.implicitHeight : 0
        readonly property bool animates: !Theme.prefersReducedMotion && banners.visible
        // The folder of the slot's last change: a change in another folder is a switch's.
        property string changedInSection

        width: parent.width
        visible: height > 0
        clip: true
        // Decided as the change comes, from the controller's own section: a binding on the
        // section could still hold the folder before the switch.
        onPresentHeightChanged: {
            const withinFolder = changedInSection === banners.controller.section
            changedInSection = banners.controller.section
            if (animates && withinFolder) {
                slideHeight.to = presentHeight
                slideOpacity.to = present ? 1 : 0
                slide.restart()
            } else {
                slide.stop()
                height = presentHeight
                quickStart.opacity = present ? 1 : 0
            }
        }
        Component.onCompleted: {
            height = presentHeight
            quickStart.opacity = present ? 1 : 0
            changedInSection = banners.controller.section
        }
        ParallelAnimation {
            id: slide
            NumberAnimation { id: slideHeight; target: quickStartSlot; property: "height"; duration: 220; easing.type: Easing.InOutQuad }
            NumberAnimation { id: slideOpacity; target: quickStart; property: "opacity"; duration: 220 }
        }

        QuickStartCardView {
            id: quickStart
            width: parent.width
            height: implicitHeight
            y: quickStartSlot.height - height
            appState: banners.appState
            onDismiss: banners.appState.dismissQuickStart()
            onRefresh: banners.controller.triggerQuickStartRefresh()
            // Both open the first job, or refresh an empty feed.
            onOpenFirstJob: banners.controller.openFirstJob()
            onTakeFirstAction: banners.controller.openFirstJob()
        }
    }
}

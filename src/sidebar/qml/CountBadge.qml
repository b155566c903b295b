import QtQuick
import Pellora
import Pellora.Core

// The count capsule at the end of a sidebar row: digits for an exact count, a breathing
// bar while the count is loading or unavailable. A raised pulse counter makes it bump and
// glow; a reload that lasts more than 0.3 s shows the circling refresh outline, kept for at
// least 0.6 s so that it never flickers.
Item {
    id: badge

    // "exact", "loading" or "unavailable"; `count` is read for "exact" only.
    property string countState: "loading"
    property int count: 0
    property bool isSelected: false
    property color tint: Theme.accent
    property int pulseNonce: 0
    property bool isRefreshing: false
    property bool reduceMotion: Theme.prefersReducedMotion
    property bool appearsActive: Window.window ? Window.window.active : true

    property bool bump: false
    property bool flash: false
    property bool showsRefresh: false
    // Set once the badge is on screen: the counter it was created with never pulses.
    property bool appeared: false
    // Monotonic milliseconds when the outline was last shown.
    property real refreshShownAt: -1

    readonly property bool isExact: countState === "exact"
    readonly property bool ambientMotion: AmbientMotionPolicy.allowsRepeatingMotion(reduceMotion, appearsActive)

    implicitWidth: capsule.width
    implicitHeight: capsule.height
    width: implicitWidth
    height: implicitHeight

    function firePulse() {
        pulseTail.stop()
        flashTail.stop()
        bump = true
        flash = true
        pulseTail.start()
    }

    // The outline waits 0.3 s before it shows; once shown it stays at least 0.6 s.
    function updateRefreshVisibility() {
        if (isRefreshing) {
            hideDelay.stop()
            showDelay.restart()
        } else {
            showDelay.stop()
            if (showsRefresh) {
                const elapsed = refreshShownAt < 0 ? 1e9 : Date.now() - refreshShownAt
                hideDelay.interval = Math.max(0, 600 - elapsed)
                hideDelay.restart()
            }
        }
    }
    function revealRefresh() {
        refreshShownAt = Date.now()
        showsRefresh = true
    }
    function concealRefresh() {
        showsRefresh = false
    }

    // Not on first appearance: only a raised counter pulses.
    onPulseNonceChanged: {
        if (appeared && pulseNonce > 0 && !reduceMotion)
            firePulse()
    }
    // A new number rolls in upwards; a change to a pending state is not animated.
    onCountChanged: if (appeared && countState === "exact" && !reduceMotion) rollIn.restart()
    onCountStateChanged: if (appeared && countState === "exact" && !reduceMotion) rollIn.restart()
    onIsRefreshingChanged: updateRefreshVisibility()
    Component.onCompleted: {
        appeared = true
        updateRefreshVisibility()
    }

    Timer {
        id: pulseTail
        objectName: "pulseTail"
        interval: 280
        onTriggered: {
            badge.bump = false
            flashTail.start()
        }
    }
    Timer {
        id: flashTail
        objectName: "flashTail"
        interval: 260
        onTriggered: badge.flash = false
    }
    Timer {
        id: showDelay
        objectName: "refreshShowDelay"
        interval: 300
        onTriggered: badge.revealRefresh()
    }
    Timer {
        id: hideDelay
        objectName: "refreshHideDelay"
        onTriggered: badge.concealRefresh()
    }

    Rectangle {
        id: capsule
        objectName: "capsule"
        anchors.centerIn: parent
        width: Math.max(height, content.width + 12)
        height: content.height + 4
        radius: height / 2
        color: badge.flash ? Theme.withOpacity(badge.tint, 0.28)
             : badge.isSelected ? Theme.withOpacity(Theme.accent, 0.15)
             : Theme.withOpacity(Theme.bgSurface, 0.5)
        scale: badge.bump ? 1.32 : 1.0

        Behavior on scale {
            enabled: !badge.reduceMotion
            NumberAnimation { duration: badge.bump ? 260 : 320; easing.type: badge.bump ? Easing.OutBack : Easing.OutCubic }
        }
        Behavior on color {
            enabled: !badge.reduceMotion && !badge.flash
            ColorAnimation { duration: 400; easing.type: Easing.OutCubic }
        }

        // The glow of a pulse.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2 - 0.5 // a full half-height radius leaves seams in the software renderer
            z: -1
            color: "transparent"
            border.width: 3
            border.color: Theme.withOpacity(badge.tint, badge.flash ? 0.5 : 0)
        }

        Item {
            id: content
            anchors.centerIn: parent
            width: badge.isExact ? digits.implicitWidth : placeholder.width
            height: badge.isExact ? digits.implicitHeight : Math.max(placeholder.height, digits.implicitHeight)

            Text {
                id: digits
                objectName: "digits"
                anchors.centerIn: parent
                anchors.verticalCenterOffset: 0
                visible: badge.isExact
                text: String(badge.count)
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: badge.flash ? badge.tint : badge.isSelected ? Theme.accent : Theme.textMuted

                ParallelAnimation {
                    id: rollIn
                    objectName: "rollIn"
                    NumberAnimation { target: digits; property: "anchors.verticalCenterOffset"; from: 6; to: 0; duration: 350; easing.type: Easing.OutCubic }
                    NumberAnimation { target: digits; property: "opacity"; from: 0.2; to: 1; duration: 350; easing.type: Easing.OutCubic }
                }
            }

            Rectangle {
                id: placeholder
                objectName: "placeholder"
                anchors.centerIn: parent
                visible: !badge.isExact
                width: 20
                height: 7
                radius: height / 2
                color: Theme.withOpacity(Theme.success, 0.45)
                opacity: 1.0

                SequentialAnimation on opacity {
                    id: breathing
                    objectName: "breathing"
                    running: placeholder.visible && badge.ambientMotion
                    loops: Animation.Infinite
                    alwaysRunToEnd: false
                    NumberAnimation { from: 1.0; to: 0.55; duration: 650; easing.type: Easing.InOutQuad }
                    NumberAnimation { from: 0.55; to: 1.0; duration: 650; easing.type: Easing.InOutQuad }
                    onRunningChanged: if (!running) placeholder.opacity = 1.0
                }
            }
        }

        Loader {
            objectName: "refreshOutline"
            anchors.fill: parent
            active: badge.showsRefresh && badge.isExact
            sourceComponent: CountRefreshOutline {
                isAnimating: badge.ambientMotion
            }
        }
    }

    Accessible.ignored: true
}

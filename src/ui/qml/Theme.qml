pragma Singleton
import QtQuick
import Pellora.Core

// The one look of the application: a dark interface of near-black greys with a blue accent
// and a violet accent for the assistant. Every screen takes its colours, type, spacing,
// radii, column widths and motion from here. Text and border colours are white at fixed
// opacities, so one token reads correctly on every background level.
QtObject {
    id: theme

    // The one way hex texts become colours (also for the few brand colours screens need).
    function colorFromHex(text) { return HexColor.color(text) }
    function withOpacity(c, opacity) { return Qt.rgba(c.r, c.g, c.b, c.a * opacity) }

    // Colours
    readonly property color bgBase: colorFromHex("1A1B1E")
    readonly property color bgSidebar: colorFromHex("202124")
    readonly property color bgContent: colorFromHex("27292D")
    readonly property color bgElevated: colorFromHex("2F3136")
    readonly property color bgSurface: colorFromHex("43454A")
    readonly property color textPrimary: Qt.rgba(1, 1, 1, 0.95)
    readonly property color textSecondary: Qt.rgba(1, 1, 1, 0.65)
    readonly property color textMuted: Qt.rgba(1, 1, 1, 0.40)
    readonly property color accent: colorFromHex("0068B1")
    readonly property color accentHover: colorFromHex("45B1E8")
    readonly property color agentAccent: colorFromHex("8B5CF6")
    // The same colour as CSS text, for rich text made by our renderers: converting the
    // colour to text in every block's binding costs a conversion each time.
    readonly property string agentAccentCss: "#8B5CF6"
    readonly property color agentAccentTint: withOpacity(agentAccent, 0.15)
    readonly property color agentAccentRing: withOpacity(agentAccent, 0.40)
    readonly property color signInGlobeAccent: colorFromHex(signInGlobeAccentHex)
    readonly property color agentAccentBright: colorFromHex("EDE9FE")
    readonly property color agentAccentStrong: colorFromHex("6D28D9")
    readonly property color agentAccentGlow: withOpacity(agentAccent, 0.55)
    readonly property color success: colorFromHex("34D399")
    readonly property color warning: colorFromHex("FFDD00")
    readonly property color danger: colorFromHex("D3001F")
    readonly property color borderSubtle: Qt.rgba(1, 1, 1, 0.06)
    readonly property color borderDefault: Qt.rgba(1, 1, 1, 0.10)
    readonly property color borderFocus: Qt.rgba(1, 1, 1, 0.20)
    // The keyboard's focus ring, where Tab has reached. Other desktops draw it for us; here we
    // draw it, in the light accent, which stands out at more than 3:1 against every surface
    // of the interface (borderFocus, a hover border, is too faint to find the focus by).
    readonly property color keyboardFocus: accentHover
    // The sign-in globe page takes the colour as bare hex digits.
    readonly property string signInGlobeAccentHex: "A855F7"

    // Type: Inter throughout; sizes are logical pixels (the points of the design).
    readonly property string fontFamily: "Inter"
    readonly property string monoFontFamily: "DejaVu Sans Mono"
    function font(size, weight) {
        return Qt.font({ family: fontFamily, pixelSize: size, weight: weight === undefined ? Font.Normal : weight })
    }
    readonly property font titleFont: font(17, Font.DemiBold)
    readonly property font headlineFont: font(14, Font.DemiBold)
    readonly property font bodyFont: font(14)
    readonly property font captionFont: font(12)
    readonly property font monoFont: Qt.font({ family: monoFontFamily, pixelSize: 13 })
    readonly property font onboardingTitle: font(28, Font.Bold)
    readonly property font onboardingSubtitle: font(15)

    // Symbol images are glyphs of this font (see Symbols), installed with the system's fonts:
    // loading its file again as an application font would parse it on every start.
    readonly property string symbolFontFamily: "Material Icons"

    // Spacing and radii
    readonly property int spacingXS: 4
    readonly property int spacingSM: 8
    readonly property int spacingMD: 16
    readonly property int spacingLG: 24
    readonly property int spacingXL: 32
    readonly property int radiusSM: 4
    readonly property int radiusMD: 8
    readonly property int radiusLG: 12
    // A capsule: a corner radius is capped at half the shorter side.
    readonly property int radiusPill: 9999

    // Column widths of the main window
    readonly property var sidebar: ({ min: 240, ideal: 280, max: 320 })
    readonly property int sidebarMinimumWidth: 240
    readonly property int sidebarWidth: 280
    readonly property int sidebarMaximumWidth: 320
    readonly property var jobList: ({ min: 380, ideal: 400, max: 440 })
    readonly property int jobListMinimumWidth: 380
    readonly property int jobListWidth: 400
    readonly property int jobListMaximumWidth: 440
    // The room a pane scrolling under the main window's floating co-pilot button leaves
    // below its last control, so that at its end the button covers none: the button's 44,
    // the 40 it stands above the window's foot, and a gap of 8.
    readonly property int floatingButtonClearance: 92

    // The small sidebar drawn inside the feature tour's mock-ups
    readonly property var tutorialSidebar: ({
        stackSpacing: 2, sectionTopPadding: 6, rowSpacing: 8, headerFontSize: 12,
        itemFontSize: 11, iconSize: 12, iconWidth: 16, rowVerticalPadding: 2,
        rowHorizontalPadding: 6, contentPadding: 10, width: 165, height: 205
    })

    // Motion. An animation token is { duration (ms), easingType, bezierCurve, overshoot } for
    // a NumberAnimation / ColorAnimation. Springs become an overshooting ease whose duration
    // is the spring's response and whose overshoot matches its damping fraction.
    readonly property real springResponse: 0.3
    readonly property real springDamping: 0.8
    readonly property var standardAnimation: spring(springResponse, springDamping)
    readonly property var microAnimation: easeOut(0.12)
    readonly property var popSpring: spring(0.25, 0.6)
    readonly property real staggerBase: 0.05
    // The application's setting over GNOME's; follows changes of either at once.
    readonly property bool prefersReducedMotion: MotionPreferences.prefersReducedMotion

    readonly property var easeOutCurve: [0.0, 0.0, 0.58, 1.0, 1.0, 1.0]
    readonly property var easeInOutCurve: [0.42, 0.0, 0.58, 1.0, 1.0, 1.0]
    function easeOut(seconds) {
        return { duration: Math.round(seconds * 1000), easingType: Easing.Bezier, bezierCurve: easeOutCurve, overshoot: 0 }
    }
    function easeInOut(seconds) {
        return { duration: Math.round(seconds * 1000), easingType: Easing.Bezier, bezierCurve: easeInOutCurve, overshoot: 0 }
    }
    function spring(response, dampingFraction) {
        return { duration: Math.round(response * 1000), easingType: Easing.OutBack, bezierCurve: [],
                 overshoot: backOvershoot(dampingFraction) }
    }
    // The OutBack overshoot parameter s whose peak, 4s³/27(s+1)², equals a damped
    // spring's first overshoot, exp(-ζπ/√(1-ζ²)).
    function backOvershoot(dampingFraction) {
        if (dampingFraction >= 1)
            return 0
        const target = Math.exp(-dampingFraction * Math.PI / Math.sqrt(1 - dampingFraction * dampingFraction))
        let low = 0, high = 10
        for (let i = 0; i < 40; ++i) {
            const s = (low + high) / 2
            if (4 * s * s * s / (27 * (s + 1) * (s + 1)) < target) low = s; else high = s
        }
        return (low + high) / 2
    }
}

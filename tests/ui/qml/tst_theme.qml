import QtQuick
import QtTest
import Pellora
import Pellora.Core

TestCase {
    name: "Theme"

    function test_colours_data() {
        return [
            { tag: "bgBase", rgb: [26, 27, 30], a: 1 },
            { tag: "bgSidebar", rgb: [32, 33, 36], a: 1 },
            { tag: "bgContent", rgb: [39, 41, 45], a: 1 },
            { tag: "bgElevated", rgb: [47, 49, 54], a: 1 },
            { tag: "bgSurface", rgb: [67, 69, 74], a: 1 },
            { tag: "textPrimary", rgb: [255, 255, 255], a: 0.95 },
            { tag: "textSecondary", rgb: [255, 255, 255], a: 0.65 },
            { tag: "textMuted", rgb: [255, 255, 255], a: 0.40 },
            { tag: "accent", rgb: [0, 104, 177], a: 1 },
            { tag: "accentHover", rgb: [69, 177, 232], a: 1 },
            { tag: "agentAccent", rgb: [139, 92, 246], a: 1 },
            { tag: "agentAccentTint", rgb: [139, 92, 246], a: 0.15 },
            { tag: "agentAccentRing", rgb: [139, 92, 246], a: 0.40 },
            { tag: "signInGlobeAccent", rgb: [168, 85, 247], a: 1 },
            { tag: "agentAccentBright", rgb: [237, 233, 254], a: 1 },
            { tag: "agentAccentStrong", rgb: [109, 40, 217], a: 1 },
            { tag: "agentAccentGlow", rgb: [139, 92, 246], a: 0.55 },
            { tag: "success", rgb: [52, 211, 153], a: 1 },
            { tag: "warning", rgb: [255, 221, 0], a: 1 },
            { tag: "danger", rgb: [211, 0, 31], a: 1 },
            { tag: "borderSubtle", rgb: [255, 255, 255], a: 0.06 },
            { tag: "borderDefault", rgb: [255, 255, 255], a: 0.10 },
            { tag: "borderFocus", rgb: [255, 255, 255], a: 0.20 }
        ]
    }
    function test_colours(data) {
        const c = Theme[data.tag]
        fuzzyCompare(c.r * 255, data.rgb[0], 0.5)
        fuzzyCompare(c.g * 255, data.rgb[1], 0.5)
        fuzzyCompare(c.b * 255, data.rgb[2], 0.5)
        fuzzyCompare(c.a, data.a, 0.003)
    }

    // The keyboard's ring must be found at a glance on every surface it is drawn on: at least
    // 3:1 against each background (the contrast a focus indicator needs to be seen).
    function luminance(c) {
        const lin = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b)
    }
    function test_keyboardFocusStandsOut_data() {
        return ["bgBase", "bgSidebar", "bgContent", "bgElevated", "bgSurface"].map(tag => ({ tag: tag }))
    }
    function test_keyboardFocusStandsOut(data) {
        compare(Theme.keyboardFocus.a, 1)
        const ring = luminance(Theme.keyboardFocus), background = luminance(Theme[data.tag])
        verify((ring + 0.05) / (background + 0.05) >= 3, "contrast " + (ring + 0.05) / (background + 0.05))
    }

    function test_numbers() {
        compare([Theme.spacingXS, Theme.spacingSM, Theme.spacingMD, Theme.spacingLG, Theme.spacingXL], [4, 8, 16, 24, 32])
        compare([Theme.radiusSM, Theme.radiusMD, Theme.radiusLG, Theme.radiusPill], [4, 8, 12, 9999])
        compare([Theme.sidebar.min, Theme.sidebar.ideal, Theme.sidebar.max], [240, 280, 320])
        compare([Theme.jobList.min, Theme.jobList.ideal, Theme.jobList.max], [380, 400, 440])
        compare(Theme.tutorialSidebar.width, 165)
        compare(Theme.tutorialSidebar.height, 205)
        compare(Theme.signInGlobeAccentHex, "A855F7")
    }

    function test_fonts_data() {
        return [
            { tag: "titleFont", size: 17, weight: Font.DemiBold },
            { tag: "headlineFont", size: 14, weight: Font.DemiBold },
            { tag: "bodyFont", size: 14, weight: Font.Normal },
            { tag: "captionFont", size: 12, weight: Font.Normal },
            { tag: "onboardingTitle", size: 28, weight: Font.Bold },
            { tag: "onboardingSubtitle", size: 15, weight: Font.Normal }
        ]
    }
    function test_fonts(data) {
        compare(Theme[data.tag].pixelSize, data.size)
        compare(Theme[data.tag].weight, data.weight)
        compare(Theme[data.tag].family, "Inter")
    }

    function test_motion() {
        compare(Theme.standardAnimation.duration, 300)
        compare(Theme.microAnimation.duration, 120)
        compare(Theme.popSpring.duration, 250)
        compare(Theme.staggerBase, 0.05)
        // The overshoot of the springs: about 1.5 % at damping 0.8, about 9.5 % at 0.6.
        fuzzyCompare(Theme.standardAnimation.overshoot, 0.655, 0.01)
        fuzzyCompare(Theme.popSpring.overshoot, 1.65, 0.01)
        compare(Theme.backOvershoot(1), 0)
    }

    function test_reducedMotionComesFromTheMotionPreferences() {
        // The setting's sources and their order are tested in C++ with an in-memory store.
        compare(Theme.prefersReducedMotion, MotionPreferences.prefersReducedMotion)
    }

    Component {
        id: symbolComponent
        SymbolImage { name: "xmark" }
    }

    // The symbol font comes from the system's fonts: a family that did not resolve would fall
    // back to another font and draw its own glyph, or none, for the private-use code point.
    function test_symbolFontResolvesFromTheSystemFonts() {
        compare(Theme.symbolFontFamily, "Material Icons")
        const symbol = createTemporaryObject(symbolComponent, null)
        verify(symbol.text.length > 0)
        compare(symbol.fontInfo.family, "Material Icons")
        verify(symbol.contentWidth > 0)
    }
}

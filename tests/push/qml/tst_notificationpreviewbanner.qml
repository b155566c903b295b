import QtQuick
import QtTest
import Pellora

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: bannerComponent
        NotificationPreviewBanner { width: 360 }
    }

    TestCase {
        name: "NotificationPreviewBanner"
        when: windowShown

        function test_lines_are_limited() {
            const longText = "Senior Staff Machine Learning Infrastructure Engineer, Distributed Training Platform"
            const banner = createTemporaryObject(bannerComponent, root, {
                title: longText, subtitle: longText + " · " + longText + " · " + longText, timestamp: "2m ago" })
            waitForRendering(banner)
            const title = findChild(banner, "bannerTitle")
            const subtitle = findChild(banner, "bannerSubtitle")
            verify(title.truncated, "a long title is cut to one line")
            compare(title.lineCount, 1)
            verify(subtitle.truncated, "a long subtitle is cut after two lines")
            compare(subtitle.lineCount, 2)
            const stamp = findChild(banner, "bannerTimestamp")
            verify(stamp.x + stamp.width <= banner.width - 14 + 0.5, "timestamp stays inside the padding")
        }

        function test_star_data() {
            return [ { tag: "without star", showStar: false }, { tag: "with star", showStar: true } ]
        }
        function test_star(data) {
            const banner = createTemporaryObject(bannerComponent, root, {
                title: "Designer", subtitle: "Acme", timestamp: "now", showStar: data.showStar })
            waitForRendering(banner)
            compare(findChild(banner, "bannerStar").visible, data.showStar)
        }

        function test_text_is_plain() {
            const banner = createTemporaryObject(bannerComponent, root, {
                title: "<b>x</b>", subtitle: "<img src='http://x'>", timestamp: "<i>1</i>" })
            compare(findChild(banner, "bannerTitle").textFormat, Text.PlainText)
            compare(findChild(banner, "bannerSubtitle").textFormat, Text.PlainText)
            compare(findChild(banner, "bannerTimestamp").textFormat, Text.PlainText)
        }
    }
}

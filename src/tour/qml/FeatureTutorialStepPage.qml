import QtQuick
import QtQuick.Controls.Basic
import Pellora
import Pellora.Core

// One step of the tour in its frame. In a window shorter than the tour is laid out for (a
// small screen with its panel) the card gets less room than the step needs: the step then
// scrolls, with a scroll bar beside it (the frame narrows by the bar on both sides, so it
// stays centred and nothing lies under the bar), and a control Tab reaches is scrolled into
// view. Where the step fits, there is no bar and the frame has the card's whole width. Made
// afresh each time its step is shown, so the drawing or the practice starts over.
Flickable {
    id: page

    required property int step
    required property FeatureTutorialController controller
    // The step's frame values and content, in tour order.
    readonly property var steps: [
        { icon: "tray.full", tint: Theme.accent, title: qsTr("Your live job command center"),
          subtitle: qsTr("Review a fresh inbox and preview the details that matter without losing your place."),
          content: commandCenter },
        { icon: "slider.horizontal.3", tint: TutorialBrand.systemPurple, title: qsTr("Find exactly what matters"),
          subtitle: qsTr("Open Filters for one control room over roles, location, job details, and alerts — your feed reshapes instantly."),
          content: filters },
        { icon: "keyboard.fill", tint: Theme.accent, title: qsTr("Fly with keyboard shortcuts"),
          subtitle: qsTr("Triage, navigate, and command Pellora without touching the trackpad."),
          content: shortcuts },
        { icon: "bolt.fill", tint: Theme.warning, title: qsTr("Triage at keyboard speed"),
          subtitle: qsTr("Move all three practice jobs with A, S, and D to continue."),
          content: practice },
        { icon: "checkmark.shield.fill", tint: Theme.success, title: qsTr("Sponsorship, straight from the posting"),
          subtitle: qsTr("When a posting is explicit about visa sponsorship, Pellora quotes the exact line. Nothing explicit? We show nothing — no guesses."),
          content: sponsorship },
        { icon: "person.2.fill", tint: Theme.accent, title: qsTr("Know someone before you apply"),
          subtitle: qsTr("See who you know at the company — find their email, review their background, and draft outreach inside the job."),
          content: connections },
        { icon: "star.fill", tint: Theme.warning, title: qsTr("Follow companies that matter"),
          subtitle: qsTr("Favorite a company to focus your feed and include its new roles in alerts and your digest."),
          content: favoriteCompany },
        { icon: "sidebar.left", tint: Theme.accentHover, title: qsTr("Your workspace, your way"),
          subtitle: qsTr("Keep all three columns when you want navigation context, or hide the sidebar for a wider two-column workspace."),
          content: workspace }
    ]
    readonly property var values: steps[step]
    readonly property Item content: frame.contentItem

    objectName: "feature-tutorial-step-" + step
    contentWidth: width
    contentHeight: frame.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    interactive: scrolls
    // Whether the step is taller than the card shows. The frame is only ever narrowed once it
    // scrolls, which makes it taller still: the two never undo each other.
    readonly property bool scrolls: contentHeight > height + 0.5
    ScrollBar.vertical: ScrollBar {
        id: bar
        objectName: "feature-tutorial-step-scroll-bar"
        policy: page.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        // The window's palette draws a bar in the card's own colour: the muted text's shows.
        palette.mid: Theme.textMuted
    }
    FocusInView { target: page }

    TutorialStepView {
        id: frame
        readonly property real inset: page.scrolls ? bar.width + 4 : 0
        x: inset
        width: page.width - 2 * inset
        icon: page.values.icon
        iconColor: page.values.tint
        title: page.values.title
        subtitle: page.values.subtitle
        content: page.values.content
        contentTopSpacing: page.step === 3 ? 8 : 0
    }

    Component { id: commandCenter; TutorialCommandCenterMockup {} }
    Component { id: filters; TutorialFiltersMockup {} }
    Component { id: shortcuts; TutorialShortcutsMockup {} }
    Component { id: practice; InteractiveShortcutSandboxView { controller: page.controller } }
    Component { id: sponsorship; TutorialSponsorshipMockup {} }
    Component { id: connections; TutorialConnectionsMockup {} }
    Component { id: favoriteCompany; TutorialFavoriteCompanyMockup {} }
    Component { id: workspace; TutorialWorkspaceMockup {} }
}

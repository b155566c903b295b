import QtQuick
import QtQuick.Layouts
import Pellora

// Every control of the UI kit in its states, for an offscreen picture (tests only).
Rectangle {
    id: gallery
    width: 1330
    height: 1180
    color: Theme.bgBase

    component Caption: Text {
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.textMuted
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 24

        // Column 1: tokens, radio cards, toggles, settings card
        ColumnLayout {
            Layout.preferredWidth: 400
            Layout.alignment: Qt.AlignTop
            spacing: 12

            Caption { text: "Colour tokens" }
            Flow {
                Layout.fillWidth: true
                spacing: 4
                Repeater {
                    model: ["bgBase", "bgSidebar", "bgContent", "bgElevated", "bgSurface", "accent", "accentHover",
                            "agentAccent", "agentAccentStrong", "agentAccentBright", "signInGlobeAccent",
                            "success", "warning", "danger", "textPrimary", "textSecondary", "textMuted"]
                    Rectangle {
                        required property string modelData
                        width: 22; height: 22; radius: 4
                        color: Theme[modelData]
                        border.color: Theme.borderDefault
                    }
                }
            }
            Text { text: "Title 17 semibold"; font: Theme.titleFont; color: Theme.textPrimary }
            Text { text: "Headline 14 semibold · Body 14"; font: Theme.headlineFont; color: Theme.textPrimary }
            Text { text: "Caption 12 · muted"; font: Theme.captionFont; color: Theme.textMuted }
            Text { text: "mono 13: Ctrl+K"; font: Theme.monoFont; color: Theme.textSecondary }

            Caption { text: "Radio cards: selected, hovered (forced), rest" }
            PremiumRadioCard {
                Layout.fillWidth: true
                title: "United States"; subtitle: "Roles based in the US"; icon.name: "flag"; isSelected: true
            }
            PremiumRadioCard {
                Layout.fillWidth: true
                title: "Outside the United States"; subtitle: "Roles in other countries"; icon.name: "airplane"
            }
            PremiumRadioCard {
                Layout.fillWidth: true
                title: "Worldwide"; subtitle: "Anywhere, including remote"; icon.name: "globe"
            }

            Caption { text: "Toggle rows: on, off, custom tint" }
            PremiumSettingsCard {
                Layout.fillWidth: true
                title: "Notifications"
                subtitle: "Choose what reaches you."
                PremiumToggle { Layout.fillWidth: true; text: "New matching jobs"; isOn: true }
                PremiumToggle { Layout.fillWidth: true; text: "Weekly summary"; isOn: false }
                PremiumToggle { Layout.fillWidth: true; text: "Assistant tips"; isOn: true; tint: Theme.agentAccent }
            }
        }

        // Column 2: segmented, chips, toasts, buttons, flow
        ColumnLayout {
            Layout.preferredWidth: 400
            Layout.alignment: Qt.AlignTop
            spacing: 12

            Caption { text: "Segmented control (fits) and narrow (scrolls)" }
            PremiumSegmentedControl {
                Layout.fillWidth: true
                selection: "remote"
                options: [{ id: "any", value: "any", title: "Any" },
                          { id: "remote", value: "remote", title: "Remote", icon: "house" },
                          { id: "hybrid", value: "hybrid", title: "Hybrid" },
                          { id: "onsite", value: "onsite", title: "On-site", icon: "building.2" }]
            }
            PremiumSegmentedControl {
                Layout.preferredWidth: 220
                selection: 1
                options: [{ id: "a", value: 1, title: "Internship" }, { id: "b", value: 2, title: "New grad" },
                          { id: "c", value: 3, title: "Experienced" }]
            }
            Caption { text: "Chip group (200 wide: two columns)" }
            PremiumChipGroup {
                Layout.preferredWidth: 200
                selection: "swe"
                options: [{ id: "swe", value: "swe", title: "Software" }, { id: "data", value: "data", title: "Data" },
                          { id: "pm", value: "pm", title: "Product", icon: "briefcase" }, { id: "design", value: "design", title: "Design" }]
            }

            Caption { text: "Action toasts" }
            Repeater {
                model: ["applyNow", "confirmApplied", "checkLater", "notInterested", "undo"]
                ActionToast {
                    required property string modelData
                    action: modelData
                    jobTitle: "Software Engineer"
                    reduceMotion: true
                    Component.onCompleted: progress = 0.65
                }
            }

            Caption { text: "Button styles: premium and action" }
            RowLayout {
                spacing: 12
                PremiumButtonStyle {
                    contentItem: Rectangle {
                        implicitWidth: 120; implicitHeight: 32; radius: 16; color: Theme.accent
                        Text { anchors.centerIn: parent; text: "Get started"; color: "white"; font: Theme.headlineFont }
                    }
                }
                ActionButtonStyle {
                    contentItem: Rectangle {
                        implicitWidth: 32; implicitHeight: 32; radius: 8; color: Theme.bgElevated
                        SymbolImage { anchors.centerIn: parent; name: "square.and.arrow.up"; size: 14 }
                    }
                }
            }

            Caption { text: "Flow layout" }
            FlowLayout {
                Layout.fillWidth: true
                Repeater {
                    model: ["Python", "Go", "Distributed systems", "Kubernetes", "SQL", "Machine learning", "Rust", "APIs"]
                    Rectangle {
                        required property string modelData
                        implicitWidth: tag.implicitWidth + 16
                        implicitHeight: tag.implicitHeight + 8
                        radius: height / 2
                        color: Theme.bgElevated
                        border.color: Theme.borderSubtle
                        Text { id: tag; anchors.centerIn: parent; text: parent.modelData; font: Theme.captionFont; color: Theme.textSecondary }
                    }
                }
            }

            Caption { text: "Cached image placeholder (no address)" }
            CachedAsyncImage {
                implicitWidth: 40; implicitHeight: 40
                placeholder: Rectangle { radius: 8; color: Theme.bgSurface
                    SymbolImage { anchors.centerIn: parent; name: "building.2"; size: 18 } }
            }
        }

        // Column 3: empty state and skeletons
        ColumnLayout {
            Layout.preferredWidth: 420
            Layout.alignment: Qt.AlignTop
            spacing: 12

            Caption { text: "Empty state" }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 440
                color: Theme.bgContent
                EmptyStateView {
                    anchors.fill: parent
                    icon: "tray"
                    title: "No jobs here yet"
                    subtitle: "New postings from the companies you follow will appear here as they are published."
                    highlights: ["Follow more companies", "Widen your locations", "A very long highlight line that is cut to one line because it never wraps"]
                    primaryActionTitle: "Retry"
                    secondaryActionTitle: "Dismiss"
                }
            }
            Caption { text: "Loading: jobs, tracker, companies" }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 560
                color: Theme.bgContent
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 8
                    JobListLoadingView { Layout.fillWidth: true; rows: 3 }
                    TrackerListLoadingView { Layout.fillWidth: true; rows: 3 }
                    CompanyListLoadingView { Layout.fillWidth: true; rows: 3 }
                }
            }
        }
    }
}

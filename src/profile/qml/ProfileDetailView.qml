import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The application profile form: a loading skeleton until the first profile arrives, a
// retry when it could not be loaded, else the form. Every control writes straight into the
// view model's profile; nothing reaches the server until "Save Profile".
Rectangle {
    id: screen

    required property ProfileViewModel viewModel
    // Once the first load after the screen came has ended: the content rises into place.
    property bool didAnimateIn: false
    readonly property string shownState: viewModel.isProfileLoading && !viewModel.hasProfile ? "loading"
                                         : !viewModel.hasProfile ? "notLoaded" : "form"

    color: Theme.bgBase
    // Each time it comes on screen (its host may keep it while hidden).
    Component.onCompleted: if (visible) viewModel.showProfile()
    onVisibleChanged: if (visible) viewModel.showProfile()
    Connections {
        target: screen.viewModel
        function onProfileShown() { screen.didAnimateIn = true }
    }

    // Each state is made only while it is the one shown.
    Loader {
        anchors.fill: parent
        active: screen.shownState === "loading"
        sourceComponent: Item {
            ColumnLayout {
                objectName: "profile.skeleton"
                anchors.centerIn: parent
                spacing: 16
                SkeletonBlock { implicitWidth: Math.min(320, screen.width - 48); implicitHeight: 24; cornerRadius: 6 }
                Repeater {
                    model: 3
                    SkeletonBlock { implicitWidth: Math.min(540, screen.width - 48); implicitHeight: 120; cornerRadius: 8 }
                }
            }
        }
    }
    Loader {
        anchors.fill: parent
        active: screen.shownState === "notLoaded"
        sourceComponent: EmptyStateView {
            objectName: "profile.notLoaded"
            icon: "person.crop.circle"
            title: qsTr("Profile not loaded")
            subtitle: screen.viewModel.errorMessage.length > 0 ? screen.viewModel.errorMessage
                                                               : qsTr("Retry to sync your application profile.")
            primaryActionTitle: qsTr("Retry")
            primaryActionIcon: "arrow.clockwise"
            onPrimaryAction: screen.viewModel.startRetryProfileLoad()
        }
    }

    // Made anew each time the form is shown, so the synced profile's availability is asked again.
    Loader {
        anchors.fill: parent
        active: screen.shownState === "form"
        sourceComponent: form
    }

    Component {
        id: form
        Flickable {
            id: scroller
            objectName: "profile.scroller"
            contentWidth: width
            contentHeight: column.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            FocusInView { target: scroller }
            onVisibleChanged: if (visible) syncedEntry.recheck()

            // A positioner, not a layout: the synced card comes and goes while the screen may
            // be hidden, which a layout does not take safely.
            Column {
                id: column
                x: Math.max(24, (scroller.width - width) / 2)
                y: 24
                width: Math.min(680, scroller.width - 48)
                spacing: 24
                opacity: screen.didAnimateIn ? 1 : 0.94
                transform: Translate {
                    y: screen.didAnimateIn ? 0 : 10
                    Behavior on y { NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }
                }
                Behavior on opacity { NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }

                ProfileFormHeader {
                    width: column.width
                    viewModel: screen.viewModel
                }
                ApplicationAgentProfileEntry {
                    id: syncedEntry
                    // Out of the column (no gap) until the service offers it.
                    visible: offered
                    width: column.width
                    makeAvailability: owner => screen.viewModel.makeSyncedProfileAvailability(owner)
                    makeViewModel: owner => screen.viewModel.makeSyncedProfileViewModel(owner)
                    // The sheet stays open; the form takes the saved answers in beside its own edits.
                    onSaved: screen.viewModel.startRefreshProfilePreservingLocalEdits()
                }

                ProfileFormSection {
                    width: column.width
                    title: qsTr("PERSONAL INFO")
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 16
                        ProfileTextRow { viewModel: screen.viewModel; key: "firstName"; label: qsTr("First name") }
                        ProfileTextRow { viewModel: screen.viewModel; key: "lastName"; label: qsTr("Last name") }
                    }
                    ProfileTextRow { viewModel: screen.viewModel; key: "email"; label: qsTr("Email") }
                    ProfileTextRow { viewModel: screen.viewModel; key: "phone"; label: qsTr("Phone") }
                    ProfileChoiceRow { viewModel: screen.viewModel; key: "pronouns"; label: qsTr("Pronouns"); choices: screen.viewModel.pronounChoices }
                }
                ProfileFormSection {
                    width: column.width
                    title: qsTr("ADDRESS")
                    ProfileTextRow { viewModel: screen.viewModel; key: "streetAddress"; label: qsTr("Street address") }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 16
                        ProfileTextRow { viewModel: screen.viewModel; key: "city"; label: qsTr("City") }
                        ProfileTextRow { viewModel: screen.viewModel; key: "state"; label: qsTr("State") }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 16
                        ProfileTextRow { viewModel: screen.viewModel; key: "zipCode"; label: qsTr("Zip code") }
                        ProfileTextRow { viewModel: screen.viewModel; key: "country"; label: qsTr("Country") }
                    }
                }
                ProfileFormSection {
                    width: column.width
                    title: qsTr("WORK AUTHORIZATION")
                    ProfileChoiceRow { viewModel: screen.viewModel; key: "visaType"; label: qsTr("Visa type"); choices: screen.viewModel.visaTypeChoices }
                    ProfileSwitchRow { viewModel: screen.viewModel; key: "legallyAuthorized"; text: qsTr("Legally authorized to work in the US") }
                    ProfileSwitchRow { viewModel: screen.viewModel; key: "requiresSponsorship"; text: qsTr("Requires sponsorship") }
                }
                ProfileFormSection {
                    width: column.width
                    title: qsTr("CURRENT ROLE")
                    ProfileTextRow { viewModel: screen.viewModel; key: "currentCompany"; label: qsTr("Company") }
                    ProfileTextRow { viewModel: screen.viewModel; key: "currentTitle"; label: qsTr("Title") }
                }
                ProfileFormSection {
                    width: column.width
                    title: qsTr("ONLINE PRESENCE")
                    ProfileTextRow { viewModel: screen.viewModel; key: "linkedinUrl"; label: qsTr("LinkedIn URL") }
                    ProfileTextRow { viewModel: screen.viewModel; key: "githubUrl"; label: qsTr("GitHub URL") }
                    ProfileTextRow { viewModel: screen.viewModel; key: "portfolioUrl"; label: qsTr("Portfolio URL") }
                }
                ProfileFormSection {
                    width: column.width
                    title: qsTr("EDUCATION")
                    // The rows change with each profile the server sends, which may come while
                    // the screen is hidden: a positioner holds them, since a hidden layout keeps
                    // removed items and reads them on its next resize.
                    Column {
                        id: educationGroups
                        visible: educationRepeater.count > 0
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            id: educationRepeater
                            model: screen.viewModel.educationRows
                            ProfileEducationGroup {
                                required property var rowData
                                required property int index
                                objectName: "profile.education." + index
                                width: educationGroups.width
                                viewModel: screen.viewModel
                                row: index
                                entry: rowData
                                showsDivider: index < screen.viewModel.educationRows.count - 1
                            }
                        }
                    }
                    AbstractButton {
                        id: addEducation
                        objectName: "profile.addEducation"
                        focusPolicy: Qt.StrongFocus
                        text: qsTr("Add education")
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                        onClicked: screen.viewModel.addEducation()
                        contentItem: Row {
                            spacing: 4
                            SymbolImage { name: "plus"; size: 12; color: Theme.accent; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                text: addEducation.text
                                textFormat: Text.PlainText
                                font: Theme.captionFont
                                color: Theme.accent
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                        background: Rectangle {
                            color: "transparent"
                            radius: 4
                            border.width: addEducation.visualFocus ? 2 : 0
                            border.color: Theme.accent
                        }
                    }
                }
                ProfileSaveButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    viewModel: screen.viewModel
                }
            }
        }
    }

    // The rows of one profile field each; inline components see none of this file's ids, so
    // each is handed the view model.
    component ProfileTextRow: ProfileFormField {
        required property ProfileViewModel viewModel
        required property string key
        objectName: "profile.field." + key
        storedText: viewModel.profileFields[key] !== undefined ? viewModel.profileFields[key] : ""
        onEdited: text => viewModel.setProfileText(key, text)
    }
    component ProfileChoiceRow: RowLayout {
        id: choiceRow
        required property ProfileViewModel viewModel
        required property string key
        property string label
        property var choices: []
        Layout.fillWidth: true
        Text {
            text: choiceRow.label
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textSecondary
        }
        Item { Layout.fillWidth: true }
        ProfileFormPicker {
            objectName: "profile.picker." + choiceRow.key
            Accessible.name: choiceRow.label
            choices: choiceRow.choices
            storedValue: choiceRow.viewModel.profileFields[choiceRow.key]
            onChosen: value => choiceRow.viewModel.setProfileChoice(choiceRow.key, value)
        }
    }
    component ProfileSwitchRow: Switch {
        id: toggle
        required property ProfileViewModel viewModel
        required property string key
        objectName: "profile.switch." + key
        checked: viewModel.profileFields[key] === true
        font: Theme.bodyFont
        onToggled: viewModel.setProfileFlag(key, checked)
        contentItem: Text {
            leftPadding: toggle.indicator.width + toggle.spacing
            text: toggle.text
            textFormat: Text.PlainText
            font: toggle.font
            color: Theme.textPrimary
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
        }
    }
}

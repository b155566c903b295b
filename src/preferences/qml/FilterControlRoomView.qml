import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The filter control room: one modal sheet in which the saved discovery preferences, the
// session browse filters and (opened from a list) the list's feed switches are edited
// together. Edits stay in the model's draft until Done commits them, and none are taken while
// its save runs; Done closes the sheet once committed and hands the list the feed switches
// that changed. While there are unsaved edits or a save runs, a click outside does not close
// it; Escape is Cancel (asking before edits are dropped) and a plain Return is Done, unless
// the keys are on a button, which takes its Return, Enter and Space itself (the window's
// PressKeys). A held or modified Return is no Done.
//
// The filter bar loads it, sets `feedOptions` once loaded, and hears `dismissed()` and
// `applyFeedOptions(change)`.
Item {
    id: room

    // The room's state, seeded when it is made: a new room, a new draft.
    required property FilterControlRoomModel model
    // The list's feed switches ({favoriteCompaniesOnly, bestMatch}), or null.
    property var feedOptions: null

    signal dismissed()
    signal applyFeedOptions(var change)

    readonly property alias sheet: sheet
    readonly property alias discardAlert: discardAlert

    // The filter bar gives the list's switches once the room is loaded.
    onFeedOptionsChanged: model.receiveFeedOptions(feedOptions)

    function done() {
        if (!model.isSaving)
            model.done()
    }
    function cancel() {
        if (model.isSaving)
            return
        if (model.hasUnsavedChanges)
            discardAlert.open()
        else
            room.dismissed()
    }
    function reset() {
        if (!model.isSaving)
            model.reset()
    }
    // Keys the discard question gave back to no control of the open sheet go to the sheet,
    // where Escape and Return work again.
    function keepKeysInSheet() {
        if (!sheet.opened)
            return
        for (let at = room.Window.activeFocusItem; at; at = at.parent) {
            if (at === keys)
                return
        }
        keys.forceActiveFocus()
    }

    // Scrolls the sections so that `item`, one of their controls, shows whole.
    function ensureVisible(item) {
        let ancestor = item
        while (ancestor && ancestor !== sections)
            ancestor = ancestor.parent
        if (!ancestor)
            return
        const top = item.mapToItem(sections, 0, 0).y + sections.y
        const bottom = top + item.height
        const maximum = Math.max(0, scroller.contentHeight - scroller.height)
        if (top < scroller.contentY)
            scroller.contentY = Math.max(0, top - 8)
        else if (bottom > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(maximum, bottom - scroller.height + 8)
    }

    // The control that Tab reaches comes into view; a control a click reached already shows,
    // and scrolling would move it from under the pointer (as FocusInView does).
    readonly property bool keysMovedFocus: InputModality.keyboard
    Connections {
        target: room.Window.window
        enabled: room.keysMovedFocus
        function onActiveFocusItemChanged() {
            if (sheet.opened && room.Window.activeFocusItem)
                room.ensureVisible(room.Window.activeFocusItem)
        }
    }

    Connections {
        target: room.model
        function onCommitted(change) {
            if (change)
                room.applyFeedOptions(change)
            room.dismissed()
        }
        // A refused Done is reported only by the banners above the sections: bring them
        // into view, wherever the sections were scrolled to.
        function onErrorMessageChanged() { room.showBanners(room.model.errorMessage) }
        function onConflictMessageChanged() { room.showBanners(room.model.conflictMessage) }
    }
    function showBanners(message) {
        if (message !== "")
            scroller.contentY = 0
    }

    component Heading: Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.font(12, Font.DemiBold)
        color: Theme.textSecondary
    }
    component Caption: Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.font(11)
        color: Theme.textMuted
    }
    component StatusBanner: Rectangle {
        id: banner
        property string message
        property color tint
        property string icon
        Layout.fillWidth: true
        implicitHeight: bannerRow.implicitHeight + 24
        radius: 4
        color: Theme.withOpacity(tint, 0.1)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: message
        RowLayout {
            id: bannerRow
            x: 12
            y: 12
            width: banner.width - 24
            spacing: 8
            SymbolImage {
                Layout.alignment: Qt.AlignTop
                name: banner.icon
                size: 12
                color: banner.tint
            }
            Text {
                objectName: "bannerText"
                Layout.fillWidth: true
                text: banner.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.font(12, Font.Medium)
                color: banner.tint
            }
        }
    }
    component SheetButton: Button {
        id: sheetButton
        property color textColor: Theme.textPrimary
        // Done, the default action, is filled with the accent; the others are surface buttons.
        background: Rectangle {
            implicitWidth: 84
            implicitHeight: 32
            radius: 6
            color: sheetButton.highlighted ? Theme.accent : Theme.bgElevated
            opacity: sheetButton.enabled ? 1 : 0.5
            border.width: sheetButton.visualFocus ? 2 : 0
            border.color: Theme.keyboardFocus
        }
        contentItem: Text {
            text: sheetButton.text
            textFormat: Text.PlainText
            font: Theme.font(13, Font.Medium)
            color: sheetButton.enabled ? sheetButton.textColor : Theme.textMuted
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
    component RoomSwitch: PremiumToggle {
        Layout.fillWidth: true
        Accessible.description: isOn ? "on" : "off"
    }

    SheetDialog {
        id: sheet
        objectName: "filters.controlRoomSheet"
        title: qsTr("Filters")
        padding: 0
        // 720 by 540, or the window less a margin where it is smaller.
        width: Math.min(720, parent ? parent.width - 32 : 720)
        height: Math.min(540, parent ? parent.height - 32 : 540)
        closePolicy: room.model.hasUnsavedChanges || room.model.isSaving ? Popup.NoAutoClose : Popup.CloseOnPressOutside

        Component.onCompleted: open()
        // Closed by a click outside: nothing to keep.
        onClosed: room.dismissed()

        background: Rectangle {
            radius: 10
            color: Theme.bgContent
            border.width: 1
            border.color: Theme.borderSubtle
        }

        contentItem: FocusScope {
            id: keys
            objectName: "filters.controlRoom"
            focus: true
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Escape) {
                    room.cancel()
                    event.accepted = true
                } else if (PressKeys.isDefaultKey(event)) {
                    room.done()
                    event.accepted = true
                }
            }

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.topMargin: 16
                    Layout.bottomMargin: 16
                    spacing: 12
                    SymbolImage {
                        name: "slider.horizontal.3"
                        size: 18
                        font.weight: Font.DemiBold
                        color: Theme.accent
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            text: qsTr("Filters")
                            textFormat: Text.PlainText
                            font: Theme.font(18, Font.DemiBold)
                            color: Theme.textPrimary
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        ReadableText {
                            Layout.fillWidth: true
                            text: qsTr("Tune browsing and job alerts from one place")
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.font(12)
                            color: Theme.textMuted
                        }
                    }
                    Rectangle {
                        objectName: "filters.activeCount"
                        visible: room.model.totalActiveFilterCount >= 1
                        implicitWidth: countText.implicitWidth + 18
                        implicitHeight: countText.implicitHeight + 10
                        radius: height / 2
                        color: Theme.withOpacity(Theme.accent, 0.12)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: countText.text
                        Text {
                            id: countText
                            objectName: "countText"
                            anchors.centerIn: parent
                            text: qsTr("%1 active").arg(room.model.totalActiveFilterCount)
                            textFormat: Text.PlainText
                            font: Theme.font(11, Font.DemiBold)
                            color: Theme.accent
                        }
                    }
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }

                Flickable {
                    id: scroller
                    objectName: "filters.scroll"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    contentWidth: width
                    contentHeight: sections.implicitHeight + 40
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

                    ColumnLayout {
                        id: sections
                        x: 20
                        y: 20
                        width: scroller.width - 40
                        spacing: 16
                        // Done saves the draft as it was when pressed and then replaces it with
                        // what the server kept: an edit made meanwhile would show, then vanish.
                        // Nothing is editable, by mouse or key, until the save has answered.
                        enabled: !room.model.isSaving

                        StatusBanner {
                            objectName: "filters.conflictBanner"
                            visible: room.model.conflictMessage !== ""
                            message: room.model.conflictMessage
                            tint: Theme.warning
                            icon: "arrow.triangle.2.circlepath"
                        }
                        StatusBanner {
                            objectName: "filters.errorBanner"
                            visible: room.model.errorMessage !== ""
                            message: room.model.errorMessage
                            tint: Theme.danger
                            icon: "exclamationmark.triangle.fill"
                        }

                        FilterControlRoomSection {
                            objectName: "filters.feedSection"
                            Layout.fillWidth: true
                            visible: room.model.hasFeedOptions
                            title: qsTr("Feed view")
                            scope: qsTr("This workspace")
                            detail: qsTr("Choose how this job list is narrowed and ordered.")
                            RoomSwitch {
                                objectName: "filters.feed.favorites"
                                text: qsTr("Favorite companies only")
                                isOn: room.model.feedFavoritesOnly
                                setIsOn: (on) => room.model.feedFavoritesOnly = on
                            }
                            RoomSwitch {
                                objectName: "filters.feed.bestMatch"
                                visible: room.model.hasBestMatchOption
                                text: qsTr("Best Match")
                                isOn: room.model.feedBestMatch
                                setIsOn: (on) => room.model.feedBestMatch = on
                            }
                        }

                        FilterControlRoomSection {
                            objectName: "filters.rolesSection"
                            Layout.fillWidth: true
                            title: qsTr("Roles")
                            scope: qsTr("Browsing + alerts")
                            detail: qsTr("Choose the job functions you want Pellora to prioritize.")
                            FilterSelectionGrid {
                                Layout.fillWidth: true
                                minimumColumnWidth: 180
                                options: FilterVocabulary.jobFunctions
                                selection: room.model.selectedRoles
                                emptyMeansAll: true
                                identifierPrefix: "filters.role."
                                onToggled: (value) => room.model.toggleRole(value)
                            }
                        }

                        FilterControlRoomSection {
                            objectName: "filters.locationSection"
                            Layout.fillWidth: true
                            title: qsTr("Location")
                            scope: qsTr("Browsing + alerts")
                            detail: qsTr("Regions affect both discovery and alerts. State and province detail is saved with them.")
                            FilterSelectionGrid {
                                Layout.fillWidth: true
                                minimumColumnWidth: 150
                                options: FilterVocabulary.regions
                                selection: room.model.regions
                                identifierPrefix: "filters.region."
                                onToggled: (value) => room.model.toggleRegion(value)
                            }
                            FilterLocationCodeMenu {
                                objectName: "filters.usStates"
                                Layout.fillWidth: true
                                visible: room.model.regions.indexOf("us") >= 0
                                title: qsTr("US states")
                                options: FilterVocabulary.usStates
                                selection: room.model.usStates
                                onToggled: (code) => room.model.toggleLocationCode("usStates", code)
                                onCleared: room.model.clearLocationCodes("usStates")
                            }
                            FilterLocationCodeMenu {
                                objectName: "filters.caProvinces"
                                Layout.fillWidth: true
                                visible: room.model.regions.indexOf("canada") >= 0
                                title: qsTr("Canadian provinces")
                                options: FilterVocabulary.canadaProvinces
                                selection: room.model.caProvinces
                                onToggled: (code) => room.model.toggleLocationCode("caProvinces", code)
                                onCleared: room.model.clearLocationCodes("caProvinces")
                            }
                        }

                        FilterControlRoomSection {
                            objectName: "filters.jobSection"
                            Layout.fillWidth: true
                            title: qsTr("Job details")
                            scope: qsTr("Browsing + alerts")
                            detail: qsTr("Work arrangement is browsing only and sponsorship filtering applies to New Jobs; the remaining choices also shape alerts.")

                            PremiumSegmentedControl {
                                objectName: "filters.jobType"
                                Layout.fillWidth: true
                                Accessible.role: Accessible.PageTabList
                                Accessible.name: qsTr("Job type")
                                options: FilterVocabulary.jobModalities.map(o => ({ id: o.value, value: o.value, title: o.title }))
                                selection: room.model.jobModality
                                setSelection: (value) => room.model.jobModality = value
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                FilterScopeLabel { text: qsTr("Browsing only") }
                                FilterSelectionGrid {
                                    objectName: "filters.workArrangements"
                                    Layout.fillWidth: true
                                    minimumColumnWidth: 140
                                    options: FilterVocabulary.workArrangements
                                    selection: room.model.workArrangements
                                    onToggled: (value) => room.model.toggleWorkArrangement(value)
                                }
                            }
                            ColumnLayout {
                                objectName: "filters.internshipLevels"
                                Layout.fillWidth: true
                                visible: room.model.jobModality !== "full_time"
                                spacing: 8
                                Heading { text: qsTr("Internship level") }
                                FilterSelectionGrid {
                                    Layout.fillWidth: true
                                    minimumColumnWidth: 160
                                    options: FilterVocabulary.internshipLevels
                                    selection: room.model.internshipLevels
                                    identifierPrefix: "filters.internship."
                                    onToggled: (value) => room.model.toggleInternshipLevel(value)
                                }
                            }
                            ColumnLayout {
                                objectName: "filters.experience"
                                Layout.fillWidth: true
                                visible: room.model.showsExperiencePicker
                                spacing: 8
                                Heading { text: qsTr("Professional experience") }
                                ExperienceYearsPicker {
                                    identifier: "filters.experience"
                                    Layout.fillWidth: true
                                    selectionText: room.model.experienceSelectionText
                                    choiceTexts: room.model.experienceChoiceTexts
                                    confirmed: room.model.experienceConfirmed
                                    onChosen: (years) => room.model.selectExperienceYears(years)
                                }
                                Caption { text: qsTr("Resume suggestions never turn this filter on until you confirm a value.") }
                            }
                            ColumnLayout {
                                objectName: "filters.legacyExperienceRanges"
                                Layout.fillWidth: true
                                visible: room.model.showsLegacyExperienceRanges
                                spacing: 8
                                Heading { text: qsTr("Experience ranges") }
                                Caption {
                                    visible: room.model.candidateExperienceFilterAvailable
                                    text: qsTr("Legacy ranges are active. Clear them here or choose a professional-experience value above.")
                                }
                                FilterSelectionGrid {
                                    Layout.fillWidth: true
                                    minimumColumnWidth: 140
                                    options: FilterVocabulary.experienceRanges
                                    selection: room.model.legacyExperienceRanges
                                    identifierPrefix: "filters.legacyRange."
                                    onToggled: (value) => room.model.toggleLegacyExperienceRange(value)
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                RoomSwitch {
                                    objectName: "filters.sponsorship"
                                    text: qsTr("I need visa sponsorship")
                                    isOn: room.model.needsSponsorship
                                    setIsOn: (on) => room.model.needsSponsorship = on
                                }
                                Caption { text: qsTr("Your answer never hides a job — postings with an explicit sponsorship statement are labeled; most don’t say either way.") }
                                RowLayout {
                                    Layout.topMargin: 6
                                    spacing: 8
                                    Heading {
                                        Layout.fillWidth: false
                                        text: qsTr("Sponsorship filter")
                                    }
                                    FilterScopeLabel { text: qsTr("New Jobs only") }
                                }
                                PremiumSegmentedControl {
                                    objectName: "filters.sponsorshipMode"
                                    Layout.fillWidth: true
                                    Accessible.role: Accessible.PageTabList
                                    Accessible.name: qsTr("Sponsorship filter")
                                    Accessible.description: room.model.sponsorshipFilter
                                    options: FilterVocabulary.sponsorshipModes.map(o => ({ id: o.value, value: o.value, title: o.title }))
                                    selection: room.model.sponsorshipFilter
                                    setSelection: (value) => room.model.sponsorshipFilter = value
                                }
                                Caption {
                                    objectName: "filters.sponsorship.disclaimer"
                                    text: qsTr("Narrows the New Jobs feed only. ~85% of postings don’t state a sponsorship policy either way — this filter acts only on the ~15% with an explicit statement.")
                                }
                            }
                        }

                        FilterControlRoomSection {
                            objectName: "filters.alertsSection"
                            Layout.fillWidth: true
                            title: qsTr("Alert controls")
                            scope: qsTr("Alerts")
                            detail: qsTr("These choices don’t count toward the active browsing-filter badge.")
                            PremiumSegmentedControl {
                                objectName: "filters.cadence"
                                Layout.fillWidth: true
                                Accessible.role: Accessible.PageTabList
                                Accessible.name: qsTr("Cadence")
                                options: [
                                    { id: "realtime", value: "realtime", title: qsTr("Real-time") },
                                    { id: "daily_digest", value: "daily_digest", title: qsTr("Daily digest") },
                                    { id: "off", value: "off", title: qsTr("Off") },
                                ]
                                selection: room.model.notificationFrequency
                                setSelection: (value) => room.model.notificationFrequency = value
                            }
                            RoomSwitch {
                                objectName: "filters.alerts.favoritesOnly"
                                enabled: room.model.notificationFrequency === "realtime"
                                opacity: enabled ? 1 : 0.5
                                text: qsTr("Only real-time alerts from favorite companies")
                                isOn: room.model.notificationsFavoritesOnly
                                setIsOn: (on) => room.model.notificationsFavoritesOnly = on
                            }
                            RoomSwitch {
                                objectName: "filters.alerts.dailyDigest"
                                text: qsTr("Daily digest from favorite companies")
                                isOn: room.model.favoritesDailyDigest
                                setIsOn: (on) => room.model.favoritesDailyDigest = on
                            }
                        }
                    }
                }

                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.topMargin: 14
                    Layout.bottomMargin: 14
                    SheetButton {
                        objectName: "filters.reset"
                        text: qsTr("Reset")
                        enabled: !room.model.isSaving
                        onClicked: room.reset()
                    }
                    Item { Layout.fillWidth: true }
                    SheetButton {
                        objectName: "filters.cancel"
                        text: qsTr("Cancel")
                        enabled: !room.model.isSaving
                        onClicked: room.cancel()
                    }
                    SheetButton {
                        id: doneButton
                        objectName: "filters.done"
                        text: qsTr("Done")
                        highlighted: true
                        enabled: !room.model.isSaving
                        Accessible.name: qsTr("Done")
                        onClicked: room.done()
                        contentItem: Item {
                            implicitWidth: Math.max(doneText.implicitWidth, 16)
                            implicitHeight: doneText.implicitHeight
                            Text {
                                id: doneText
                                anchors.centerIn: parent
                                visible: !room.model.isSaving
                                text: doneButton.text
                                textFormat: Text.PlainText
                                font: Theme.font(13, Font.DemiBold)
                                color: Theme.textPrimary
                            }
                            BusyIndicator {
                                objectName: "filters.saving"
                                anchors.centerIn: parent
                                visible: room.model.isSaving
                                running: visible
                                implicitWidth: 16
                                implicitHeight: 16
                            }
                        }
                    }
                }
            }
        }
    }

    SheetDialog {
        id: discardAlert
        // Closed, it gives the keys back to the control of the sheet the question was asked
        // from, with its ring as it had it: the user goes on where they were.
        objectName: "filters.discardAlert"
        title: qsTr("Discard filter changes?")
        width: 360
        padding: 20
        closePolicy: Popup.CloseOnEscape
        // Asked by Escape or Cancel, the answer that keeps the work starts with the keys and,
        // after a key, with its ring.
        firstControl: keepEditing

        background: Rectangle {
            radius: 10
            color: Theme.bgElevated
            border.width: 1
            border.color: Theme.borderSubtle
        }
        contentItem: ColumnLayout {
            spacing: 12
            ReadableText {
                heading: true
                Layout.fillWidth: true
                text: discardAlert.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.titleFont
                color: Theme.textPrimary
            }
            ReadableText {
                Layout.fillWidth: true
                text: qsTr("Your changes haven’t been saved.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyFont
                color: Theme.textSecondary
            }
            RowLayout {
                Layout.fillWidth: true
                Item { Layout.fillWidth: true }
                SheetButton {
                    id: keepEditing
                    objectName: "filters.discardAlert.keepEditing"
                    text: qsTr("Keep Editing")
                    onClicked: discardAlert.close()
                }
                SheetButton {
                    objectName: "filters.discardAlert.discard"
                    text: qsTr("Discard")
                    textColor: Theme.danger
                    onClicked: {
                        discardAlert.close()
                        room.dismissed()
                    }
                }
            }
        }
        // After the keys' return has acted, for the case it had no control to give them to.
        onClosed: Qt.callLater(room.keepKeysInSheet)
    }
}

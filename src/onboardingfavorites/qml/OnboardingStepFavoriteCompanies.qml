import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The favourite-companies step: the preferences as chips, the picked companies, and two
// ways of adding more, search (suggestions while the field is empty) or a pasted list
// reviewed row by row. The step's state lives in its view model, which the wizard owns.
ColumnLayout {
    id: screen

    required property OnboardingWizardViewModel wizard
    readonly property FavoriteCompaniesStepViewModel step: wizard.favoriteCompaniesStep
    readonly property bool reduceMotion: Theme.prefersReducedMotion
    readonly property alias requestSheet: requestSheet

    spacing: 20

    // The visit this page shows, handed back when the page goes: after a quick back and forth
    // the next visit's page is already up, and this page going must not end that visit.
    property int visit: 0
    Component.onCompleted: {
        wizard.stepAppeared("favoriteCompanies")
        visit = step.appear()
    }
    Component.onDestruction: step.disappear(visit)

    Behavior on implicitHeight {
        enabled: !screen.reduceMotion && screen.step.isLoading
        NumberAnimation { duration: 220; easing.type: Easing.OutCubic }
    }

    // Spoken feedback; it takes no room in the column. Every announcement is spoken, the
    // same words twice included.
    AccessibleAnnouncement {
        id: announcer
        objectName: "onboarding.companies.announcement"
        Layout.preferredWidth: 1
        Layout.preferredHeight: 1
        Layout.bottomMargin: -(1 + screen.spacing)
    }
    Connections {
        target: screen.step
        function onAnnounced(text: string) { announcer.announce(text) }
    }

    OnboardingStepHeader {
        title: qsTr("Pick companies you care about")
        subtitle: qsTr("Pellora will watch these companies first and show their new roles in your hunt.")
    }

    FlowLayout {
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight
        spacing: 8
        Repeater {
            model: screen.step.preferenceSummaries
            delegate: PreferenceChip {
                required property int index
                required property string modelData
                icon: ["briefcase.fill", "mappin.and.ellipse", "sparkles", "doc.text.fill"][index]
                text: modelData
            }
        }
    }

    // The picked companies and those ready to add, or a hint.
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        visible: screen.step.selectedCompanies.count > 0 || screen.step.pendingCompanies.count > 0
        Text {
            objectName: "onboarding.companies.summary"
            text: screen.step.selectedSummary
            textFormat: Text.PlainText
            font: Theme.font(12, Font.DemiBold)
            color: Theme.textMuted
        }
        FlowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            spacing: 8
            Repeater {
                model: screen.step.selectedCompanies
                delegate: CompanyChip {
                    required property var rowData
                    objectName: "selected-company." + rowData.id
                    company: rowData
                    isUpdating: rowData.isUpdating
                    onRemove: screen.step.removeSelectedCompany(rowData.id)
                }
            }
            Repeater {
                model: screen.step.pendingCompanies
                delegate: CompanyChip {
                    required property var rowData
                    objectName: "pending-company." + rowData.id
                    company: rowData
                    pending: true
                    enabled: !screen.step.isCommittingBulk
                    onRemove: screen.step.removePendingBulkCompany(rowData.id)
                }
            }
        }
    }
    Rectangle {
        objectName: "onboarding.companies.hint"
        visible: screen.step.selectedCompanies.count === 0 && screen.step.pendingCompanies.count === 0
        Layout.fillWidth: true
        implicitHeight: hintRow.implicitHeight + 24
        radius: 8
        color: Theme.withOpacity(Theme.bgElevated, 0.45)
        border.color: Theme.borderSubtle
        RowLayout {
            id: hintRow
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10
            SymbolImage { name: "star"; size: 14; color: Theme.warning }
            Text {
                Layout.fillWidth: true
                text: qsTr("Add a few favorites to get a more personal preview. You can also continue without selecting any.")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: Theme.captionFont
                color: Theme.textSecondary
            }
        }
    }

    PremiumSegmentedControl {
        objectName: "onboarding.companies.mode"
        Layout.fillWidth: true
        enabled: !screen.step.isCommittingBulk
        Accessible.name: qsTr("Company entry method")
        options: [
            { id: "search", value: "search", title: qsTr("Search companies") },
            { id: "paste", value: "paste", title: qsTr("Paste a list") }
        ]
        selection: screen.step.pickerMode
        setSelection: value => { screen.step.pickerMode = value }
    }

    // --- search ---
    Rectangle {
        visible: screen.step.pickerMode === "search"
        Layout.fillWidth: true
        implicitHeight: searchRow.implicitHeight + 20
        radius: 8
        color: Theme.withOpacity(Theme.bgElevated, 0.55)
        border.width: searchField.activeFocus ? 2 : 1
        border.color: searchField.activeFocus ? Theme.keyboardFocus : Theme.borderSubtle
        RowLayout {
            id: searchRow
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 8
            SymbolImage { name: "magnifyingglass"; size: 13; color: Theme.textMuted }
            TextField {
                id: searchField
                objectName: "onboarding.company-search"
                Layout.fillWidth: true
                placeholderText: qsTr("Search companies")
                font: Theme.font(14)
                color: Theme.textPrimary
                background: null
                text: screen.step.searchText
                onTextEdited: screen.step.searchText = text
                Accessible.name: qsTr("Search companies")
            }
            BusyIndicator {
                visible: screen.step.isSearching
                running: visible
                implicitWidth: 16
                implicitHeight: 16
            }
            PremiumButtonStyle {
                id: clearSearch
                objectName: "onboarding.company-search.clear"
                visible: !screen.step.isSearching && screen.step.searchText.length > 0
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Clear search")
                contentItem: SymbolImage { name: "xmark.circle.fill"; size: 12; color: Theme.textMuted }
                onClicked: screen.step.clearSearch()
                FocusRing { shown: clearSearch.visualFocus; radius: height / 2 + 3 }
            }
        }
    }

    ColumnLayout {
        id: searchPicker
        visible: screen.step.pickerMode === "search"
        Layout.fillWidth: true
        spacing: 12
        // Where it last stood: a pick moves it by the height its chip adds above.
        property real lastY: 0
        onYChanged: {
            const shift = y - lastY
            lastY = y
            screen.followPick(shift)
        }

        // Loading: a line and four placeholder cards.
        RowLayout {
            visible: screen.step.isLoading
            spacing: 8
            BusyIndicator { running: parent.visible; implicitWidth: 16; implicitHeight: 16 }
            Text {
                text: qsTr("Finding companies that match your preferences")
                textFormat: Text.PlainText
                font: Theme.font(12, Font.DemiBold)
                color: Theme.textMuted
            }
        }
        GridLayout {
            visible: screen.step.isLoading
            Layout.fillWidth: true
            columns: Math.max(1, Math.floor((width + 12) / 312))
            columnSpacing: 12
            rowSpacing: 12
            Repeater {
                model: 4
                delegate: Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 60
                    radius: 8
                    color: Theme.withOpacity(Theme.bgElevated, 0.3)
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 13
                        spacing: 10
                        Rectangle { width: 34; height: 34; radius: 8; color: Theme.withOpacity(Theme.bgSurface, 0.8) }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            Rectangle { width: 120; height: 11; radius: 3; color: Theme.withOpacity(Theme.bgSurface, 0.8) }
                            Rectangle { width: 76; height: 9; radius: 3; color: Theme.withOpacity(Theme.bgSurface, 0.55) }
                        }
                    }
                }
            }
        }

        RowLayout {
            visible: !screen.step.isLoading
            Layout.fillWidth: true
            Text {
                objectName: "onboarding.companies.list-title"
                text: screen.step.listTitle
                textFormat: Text.PlainText
                font: Theme.font(12, Font.DemiBold)
                color: Theme.textMuted
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "onboarding.companies.error"
                visible: screen.step.presentedErrorMessage.length > 0
                text: screen.step.presentedErrorMessage
                textFormat: Text.PlainText
                elide: Text.ElideRight
                Layout.maximumWidth: screen.width * 0.6
                font: Theme.captionFont
                color: Theme.warning
            }
            PremiumButtonStyle {
                objectName: "onboarding.companies.reconciliation.retry"
                visible: screen.step.showsReconciliationRetry
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Retry")
                contentItem: Text {
                    text: qsTr("Retry")
                    textFormat: Text.PlainText
                    font: Theme.font(12, Font.DemiBold)
                    color: Theme.accentHover
                }
                onClicked: screen.step.loadCompanies()
            }
        }

        GridView {
            id: companyGrid
            objectName: "onboarding.companies.grid"
            readonly property int columns: Math.max(1, Math.floor((width + 12) / 312))
            visible: !screen.step.isLoading && screen.step.companies.count > 0
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? contentHeight : 0
            interactive: false
            cellWidth: width / columns
            cellHeight: 70
            model: screen.step.companies
            delegate: Item {
                id: cardCell
                required property var rowData
                width: companyGrid.cellWidth
                height: companyGrid.cellHeight
                OnboardingCompanyCard {
                    objectName: "onboarding.company-card." + cardCell.rowData.id
                    anchors.fill: parent
                    anchors.rightMargin: 12
                    anchors.bottomMargin: 12
                    company: cardCell.rowData
                    isSelected: cardCell.rowData.isSelected
                    isUpdating: cardCell.rowData.isUpdating
                    onClicked: {
                        screen.pickPending = true
                        screen.step.toggleCompany(cardCell.rowData.id)
                    }
                }
            }
        }

        CompanySearchResolutionPanel {
            id: resolutionPanel
            // A company the service does not monitor is told to assistive technology as the
            // panel shows. The keyboard stays in the search field, so typing goes on.
            readonly property bool announcesItself: visible && screen.step.missingSearchFocused

            objectName: "onboarding.companies.resolution"
            visible: !screen.step.isLoading && screen.step.showsResolutionPanel
            Layout.fillWidth: true
            kind: "missing"
            requestedCompanyName: screen.step.requestCompanyName
            requestAvailable: screen.step.requestAvailable
            requestWasSubmitted: screen.step.requestWasSubmitted
            similarCompanies: screen.step.similarCompanies
            Accessible.role: Accessible.Grouping
            Accessible.name: qsTr("Pellora doesn’t monitor %1 yet").arg(screen.step.requestCompanyName)
            onRequest: screen.openRequestSheet()
            onOpenCompany: companyId => screen.step.addSimilarCompany(companyId)
            // Told once: the request is cleared (on a later turn, outside this change), so
            // the panel is not told again when it comes back into view, only after the next
            // search that misses.
            function announced() { screen.step.missingSearchFocused = false }
            onAnnouncesItselfChanged: {
                if (!resolutionPanel.announcesItself)
                    return
                announcer.announce(resolutionPanel.Accessible.name)
                Qt.callLater(announced)
            }
        }

        EmptyCompanyState {
            objectName: "onboarding.companies.empty"
            visible: !screen.step.isLoading && screen.step.companies.count === 0 && !screen.step.showsResolutionPanel
            Layout.fillWidth: true
            isSearching: screen.step.hasSearchQuery
        }
    }

    // --- paste ---
    ColumnLayout {
        visible: screen.step.pickerMode === "paste"
        Layout.fillWidth: true
        spacing: 12
        ColumnLayout {
            spacing: 5
            Text {
                text: qsTr("Paste company names")
                textFormat: Text.PlainText
                font: Theme.font(12, Font.DemiBold)
                color: Theme.textSecondary
            }
            Text {
                text: qsTr("Example: Stripe, Figma; Notion, Linear\nRamp")
                textFormat: Text.PlainText
                font: Theme.font(11)
                color: Theme.textMuted
            }
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(120, Math.max(88, pasteArea.implicitHeight))
            background: Rectangle {
                radius: 8
                color: Theme.withOpacity(Theme.bgElevated, 0.55)
                border.color: Theme.borderSubtle
            }
            PlainTextArea {
                id: pasteArea
                objectName: "onboarding.companies.bulk.text"
                enabled: !screen.step.isResolvingBulk && !screen.step.isCommittingBulk
                padding: 8
                font: Theme.font(13)
                color: Theme.textPrimary
                wrapMode: TextArea.Wrap
                textFormat: TextEdit.PlainText
                background: null
                text: screen.step.pastedCompanies
                onTextChanged: if (text !== screen.step.pastedCompanies) screen.step.pastedCompanies = text
                Accessible.name: qsTr("Paste company names separated by commas, semicolons, or new lines")
            }
        }
        Loader {
            Layout.fillWidth: true
            active: screen.step.pickerMode === "paste"
            sourceComponent: continueButton
        }
        RowLayout {
            visible: screen.step.bulkSuccessMessage.length > 0
            spacing: 6
            SymbolImage { name: "checkmark.circle.fill"; size: 12; color: Theme.accentHover }
            Text {
                objectName: "onboarding.companies.bulk.success"
                Layout.fillWidth: true
                text: screen.step.bulkSuccessMessage
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: Theme.captionFont
                color: Theme.accentHover
            }
        }
        Text {
            objectName: "onboarding.companies.bulk.error"
            visible: screen.step.bulkErrorMessage.length > 0
            Layout.fillWidth: true
            text: screen.step.bulkErrorMessage
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: Theme.captionFont
            color: Theme.warning
        }
        OnboardingCompanyBulkReviewView {
            // A fresh review takes keyboard (and so screen-reader) focus once it shows.
            readonly property bool takesFocus: visible && screen.step.bulkReviewFocused

            objectName: "onboarding.companies.bulk.review"
            visible: screen.step.reviewRows.count > 0
            Layout.fillWidth: true
            rows: screen.step.reviewRows
            activeFocusOnTab: true
            Accessible.role: Accessible.Grouping
            Accessible.name: qsTr("Company review")
            // Taken, the request is cleared (on a later turn, outside this change) so that
            // the next review asks again.
            function focusTaken() { screen.step.bulkReviewFocused = false }
            onTakesFocusChanged: {
                if (!takesFocus)
                    return
                forceActiveFocus(Qt.OtherFocusReason)
                Qt.callLater(focusTaken)
            }
        }
    }

    Loader {
        id: searchContinue
        Layout.fillWidth: true
        active: screen.step.pickerMode === "search"
        visible: active
        sourceComponent: continueButton
    }
    // The keys start where the step does, at the search above the suggestions: the continue
    // button sits below them, out of view in all but the tallest windows.
    OnboardingInitialFocus { target: screen.step.pickerMode === "search" ? searchField : pasteArea }

    Component {
        id: continueButton
        OnboardingPrimaryButton {
            objectName: "onboarding.favorite-companies.continue"
            text: screen.step.primaryActionTitle
            busy: screen.step.isPrimaryActionBusy
            fillsWidth: true
            showsChevron: screen.step.primaryAction === "advance"
            enabled: !screen.step.isPrimaryActionBusy
            Accessible.description: screen.step.primaryActionHint
            onClicked: screen.step.performPrimaryAction()
        }
    }

    // The step hears each form's success itself: a request answered after the sheet was
    // closed and opened again still counts.
    CompanyRequestView {
        id: requestSheet
        onClosed: screen.step.companyRequestClosed()
    }

    // A pick adds its chip above the cards, and a chip that starts a new line of chips (or
    // takes the hint's place) moves the cards down. The page follows by as much, once, so
    // that the picked card stays under the pointer and the next click lands where the user
    // aims.
    property bool pickPending: false
    function enclosingPage() {
        for (let at = screen.parent; at; at = at.parent) {
            if (at.contentY !== undefined && at.flickableDirection !== undefined)
                return at
        }
        return null
    }
    function followPick(shift) {
        if (!pickPending || shift === 0)
            return
        pickPending = false
        const page = enclosingPage()
        if (!page)
            return
        page.contentY = Math.max(0, page.contentY + shift)
        Qt.callLater(screen.keepPageInBounds, page)
    }
    // The pick is laid out by the time the frame that shows it is drawn: a pick that moved
    // nothing leaves nothing to follow.
    Connections {
        target: screen.Window.window
        enabled: screen.pickPending
        function onFrameSwapped() { screen.pickPending = false }
    }
    // Once the page's content has its new height.
    function keepPageInBounds(page) {
        if (page)
            page.contentY = Math.max(0, Math.min(page.contentY, page.contentHeight - page.height))
    }

    function openRequestSheet() {
        requestSheet.prefilledName = step.openCompanyRequest()
        requestSheet.form = step.makeCompanyRequestForm()
        requestSheet.open()
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The main shell: a toolbar with the sidebar button, the split view of the sidebar (with the
// sidebar tip at its head while it shows), list and detail columns, and the layers above it
// (command palette, apply-confirmation card, toasts, co-pilot button and feature-tour sheet).
// Its state and rules live in the MainViewModel it is given.
//
// The layers a signed-in start does not show are files loaded by address when first shown
// (as are the columns' other panes): naming their views here would have the engine read the
// compiled code of each, and of all they use, before the shell could be made.
Item {
    id: view

    required property MainViewModel shell
    readonly property var sidebar: shell.sidebar

    objectName: "mainwindow"

    // The window's main chat, made the first time the assistant is shown and kept for the
    // window's life, so a conversation survives switching back to the job screens.
    property ChatScreen mainChat: null
    function ensureMainChat() {
        if (mainChat === null)
            mainChat = mainChatComponent.createObject(view)
    }
    Component {
        id: mainChatComponent
        ChatScreen {
            surface: "pellora"
            sessions: view.shell.chatSessions
        }
    }
    Connections {
        target: view.sidebar
        function onModeChanged() {
            if (view.sidebar.mode === "pellora")
                view.ensureMainChat()
            Qt.callLater(view.keysLeftOnAHiddenControl)
        }
        function onSelectedSectionChanged() { Qt.callLater(view.keysLeftOnAHiddenControl) }
    }

    Component.onCompleted: {
        shell.appear(width)
        if (sidebar.mode === "pellora")
            ensureMainChat()
    }
    Component.onDestruction: {
        // An offer whose toast goes with the shell is not left waiting.
        shell.updates.resolvePendingUpdateIfSurfaceLost()
        shell.disappear()
        MainWindowCoordinator.suppressesJobActionShortcuts = false
    }
    onWidthChanged: if (width > 0) shell.updateWindowWidth(width)

    // The keys for a shell that has none: it has just come on screen (after the sign-in, the
    // completion bridge or the tour), or a sheet over it closed with nothing to give them
    // back to. They go to the sidebar's selected section, with its ring, or with the sidebar
    // hidden to the first control after it.
    function takeKeys() {
        if (sidebarView.visible && sidebarView.takeKeys())
            return
        const next = split.nextItemInFocusChain(true)
        if (next)
            next.forceActiveFocus(Qt.TabFocusReason)
    }
    // The keys for the section the user went to: its row in the sidebar (with the sidebar
    // hidden, the first control after it), ringed when the keys took the user there.
    function giveKeysToSection() {
        const row = sidebarView.visible ? sidebarView.rowFor(sidebarView.keySection) : null
        const next = row || split.nextItemInFocusChain(true)
        if (next)
            InputModality.giveKeys(next)
    }
    // A screen change can hide the control that had the keys ("View all jobs at …" takes the
    // user to the company, out of the job's detail): left there, they would reach nothing,
    // and Tab would start over. They go to the section gone to.
    function keysLeftOnAHiddenControl() {
        const window = view.Window.window
        const holder = window ? window.activeFocusItem : null
        if (!holder || holder.visible)
            return
        for (let at = holder; at; at = at.parent) {
            if (at === view) {
                giveKeysToSection()
                return
            }
        }
    }
    // The shell's keys act only on presses made in this window.
    Binding {
        target: view.shell
        property: "hostWindow"
        value: view.Window.window
    }

    Connections {
        target: view.shell
        function onActivateWindowRequested() {
            const window = view.Window.window
            if (window && !window.active) {
                window.raise()
                window.requestActivate()
            }
        }
    }

    // Job-action keys of the detail screens are ignored while the search-focus filter panel
    // is open, and while a tour sheet is: a key the tour's practice passes on is not triage.
    // So are they while the getting-started card floats over the screen: its Escape closes
    // it, not the company's job behind it.
    Binding {
        target: MainWindowCoordinator
        property: "suppressesJobActionShortcuts"
        value: view.shell.searchFocusWorkspace.isFilterPanelOpen || view.shell.featureTutorialSheet.length > 0
            || view.shell.isChecklistCardOpen
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            id: toolbar
            objectName: "mainwindow.toolbar"
            Layout.fillWidth: true
            implicitHeight: 40
            color: Theme.bgSidebar
            RowLayout {
                id: toolbarRow
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                spacing: 8
                IconButton {
                    id: sidebarButton
                    objectName: "mainwindow.toggle-sidebar"
                    symbol: "sidebar.left"
                    size: 16
                    color: Theme.textSecondary
                    accessibleName: view.shell.isSidebarVisible ? qsTr("Hide sidebar") : qsTr("Show sidebar")
                    onClicked: view.shell.toggleSidebar()
                }
                // The sidebar tip's place in the Tab order, right after the button it points
                // at (the tip itself stands below, at the head of the sidebar's column).
                // Reached from either side, this hands the keys on to the tip's button.
                Item {
                    id: coachMarkStop
                    objectName: "mainwindow.coach-mark-stop"
                    activeFocusOnTab: coachMark.visible
                    onActiveFocusChanged: if (activeFocus) coachMarkContent.takeKeys()
                }
                Item { Layout.fillWidth: true }
                // The getting-started pill's place, kept free while the checklist is there.
                Item {
                    Layout.preferredWidth: checklistLayer.item ? checklistLayer.item.pillWidth : 0
                    visible: checklistLayer.item !== null
                }
                CardButton {
                    id: paletteButton
                    objectName: "mainwindow.open-command-palette"
                    text: qsTr("Search commands  %1").arg(ShortcutCatalog.keysText("command-palette"))
                    symbol: "magnifyingglass"
                    onClicked: view.shell.palette.toggle()
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.borderSubtle
            }
        }

        SplitView {
            id: split
            objectName: "mainwindow.split"
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: Qt.Horizontal
            handle: Rectangle {
                implicitWidth: 1
                color: Theme.borderSubtle
            }

            // The sidebar's column. While the sidebar tip shows, it heads the column, right
            // under the sidebar button it points at, and the sidebar's list (which scrolls)
            // gives it its room: laid out rather than floating, it covers no control of any
            // column at any window size. The tip shows only with the sidebar.
            ColumnLayout {
                objectName: "mainwindow.sidebar-column"
                visible: view.shell.isSidebarVisible
                spacing: 0
                SplitView.minimumWidth: 240
                SplitView.preferredWidth: view.shell.sidebarIdealWidth
                SplitView.maximumWidth: view.shell.sidebarMaximumWidth

                Rectangle {
                    id: coachMark
                    objectName: "mainwindow.coach-mark"
                    Layout.fillWidth: true
                    implicitHeight: coachMarkContent.y + coachMarkContent.height + 4
                    visible: view.shell.isSidebarCoachMarkPresented
                    color: Theme.bgSidebar
                    // Keys left on the tip's button as the tip goes (the button pressed with
                    // Space, the sidebar hidden under it) go back to the sidebar button, not to
                    // the window, where they would reach nothing.
                    onVisibleChanged: if (!visible && coachMarkContent.hasKeys)
                                          sidebarButton.forceActiveFocus(Qt.PopupFocusReason)

                    SidebarCoachMark {
                        id: coachMarkContent
                        x: 8
                        y: 10
                        width: Math.min(implicitWidth, coachMark.width - 16)
                        // Tab and Shift+Tab go on from the tip as from its place after the
                        // sidebar button; Escape dismisses it as its button does, and the keys
                        // go back to that button.
                        onTabbedOut: (forward) => {
                            const next = forward ? coachMarkStop.nextItemInFocusChain(true) : sidebarButton
                            if (next)
                                next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                        }
                        onDismissedByKey: sidebarButton.forceActiveFocus(Qt.PopupFocusReason)
                        onDismiss: view.shell.dismissSidebarCoachMark()
                    }
                    // The tip's point, up at the sidebar button's centre; it reaches a pixel
                    // into the tip, over the tip's border there.
                    Item {
                        x: toolbarRow.x + sidebarButton.x + sidebarButton.width / 2 - width / 2
                        y: coachMarkContent.y - height + 1
                        width: 12
                        height: 7
                        clip: true
                        Rectangle {
                            x: (parent.width - width) / 2
                            y: parent.height - 1 - height / 2
                            width: 8
                            height: 8
                            rotation: 45
                            color: coachMarkContent.color
                            border.color: coachMarkContent.border.color
                        }
                    }
                }

                SidebarView {
                    id: sidebarView
                    objectName: "mainwindow.sidebar"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    viewModel: view.sidebar
                    isShortcutHelpPresented: view.shell.isShortcutHelpPresented
                    activeScoringPhase: view.shell.activeScoringPhase
                    scoringScored: view.shell.scoring.scored
                    scoringTotal: view.shell.scoring.total
                    estimatedSecondsRemaining: view.shell.scoring.estimatedSecondsRemaining
                    scoringAnnouncement: view.shell.scoring.announcement
                    // Its popup makes this at once; the card itself is made the first time the
                    // help is shown, and kept.
                    shortcutHelp: Component {
                        KeptLoader {
                            shown: view.shell.isShortcutHelpPresented
                            paneUrl: Qt.resolvedUrl("ShortcutHelpPane.qml")
                        }
                    }
                    onIsShortcutHelpPresentedChanged: view.shell.isShortcutHelpPresented = isShortcutHelpPresented
                    onShortcutHelpOpenRequested: view.shell.recordShortcutHelpOpened()
                    onOpenResumeAnalysis: {
                        view.sidebar.setSection("profile", true, true)
                        if (view.shell.scoring.phase === "completed")
                            view.shell.scoring.dismissStatus()
                    }
                    onDismissResumeStatus: view.shell.scoring.dismissStatus()
                }
            }
            ContentColumn {
                visible: view.shell.showsContentColumn
                chat: view.mainChat
                SplitView.minimumWidth: view.sidebar.mode === "pellora" ? 240 : 380
                SplitView.preferredWidth: view.sidebar.mode === "pellora" ? 272 : 400
                SplitView.maximumWidth: view.sidebar.mode === "pellora" ? 320 : 440
                shell: view.shell
            }
            DetailColumn {
                SplitView.fillWidth: true
                shell: view.shell
                chat: view.mainChat
            }
        }
    }

    // --- layers above the split view ---

    Loader {
        objectName: "mainwindow.apply-confirmation-layer"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: toolbar.height + 14
        anchors.rightMargin: 14
        z: 25
        active: view.shell.showsApplyConfirmation
        Component.onCompleted: setSource(Qt.resolvedUrl("ApplyConfirmationLayer.qml"), { mainView: view })
    }

    // The getting-started checklist's model: the panel is there while it says so (forced by
    // "Show Onboarding", or neither finished nor skipped).
    OnboardingChecklistModel {
        id: checklist
        store: view.shell.appState
        shown: view.visible && view.Window.window !== null && view.Window.window.visible
        onNavigateToSection: section => {
            // The checklist leads to settings only from its job-functions step: this window's
            // screen opens at that card (not the settings window's, which may be shown too).
            if (section === "settings")
                SettingsNavigation.showCard("jobFunctions", view.Window.window)
            view.sidebar.setSection(section, true, true)
        }
        onOpenCommandPaletteRequested: view.shell.palette.toggle()
    }
    // Escape closes the open card before the docked co-pilot beside it, wherever the keys are.
    Binding {
        target: view.shell
        property: "isChecklistCardOpen"
        value: checklist.presented && checklist.expanded && checklistLayer.item !== null
    }
    Connections {
        target: view.shell
        function onChecklistCardEscaped() {
            if (checklistLayer.item)
                checklistLayer.item.closeCard()
        }
    }
    // The getting-started checklist in the toolbar, left of the command search and beside the
    // docked co-pilot, where no screen's control is: the pill in the toolbar, the card, once
    // opened, dropping from it over the screen. Made by address while the panel is there, since a returning user never
    // sees it.
    Loader {
        id: checklistLayer
        objectName: "mainwindow.onboarding-panel-layer"
        anchors.top: parent.top
        anchors.topMargin: Math.max(0, (toolbar.height - (item ? item.pillHeight : 0)) / 2)
        anchors.right: parent.right
        // Beside the docked co-pilot, so that the card it opens into stays clear of it.
        anchors.rightMargin: Math.max(10 + paletteButton.width + 8,
                                      view.shell.dockVisible ? 12 + view.shell.dockWidth + 1 : 0)
        z: 40
        active: checklist.presented
        Component.onCompleted: setSource(Qt.resolvedUrl("../../gettingstarted/qml/OnboardingPanelView.qml"),
                                         { checklist: checklist })
    }

    // The bottom-right stack, top to bottom: the job-action toast, the chat-delete toast, the
    // information toast, the update offer and the co-pilot button, one above the other so that
    // none covers another. It stands beside the docked co-pilot, clear of its context chip and
    // composer, and in the assistant above the foot of the conversation, so its Send and Stop
    // button stay within reach.
    Column {
        objectName: "mainwindow.bottom-trailing"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 12 + (view.shell.dockVisible ? view.shell.dockWidth + 1 : 0)
        anchors.bottomMargin: view.sidebar.mode === "pellora" ? 68 : 40
        spacing: 8
        z: 40

        ActionToast {
            id: actionToast
            objectName: "mainwindow.action-toast"
            anchors.right: parent.right
            z: 50
            visible: view.shell.actionToast.isActive
            // The coordinator speaks server strings ("check_later"); the toast its cases.
            action: view.shell.actionToast.action.replace(/_([a-z])/g, (match, letter) => letter.toUpperCase())
            jobTitle: view.shell.actionToast.title
            // Each toast its own: a new one for the same action and job starts a full ring.
            serial: view.shell.actionToast.serial
            undoKeys: ShortcutCatalog.keysText("undo")
            onUndo: view.shell.actionToast.undo()
        }
        // One toast per pending chat deletion: a new deletion brings a fresh one whose
        // ring starts full.
        Loader {
            id: chatDeleteToast
            objectName: "mainwindow.chat-delete-toast"
            readonly property var deleteUndo: view.shell.chatDeleteUndo
            readonly property bool shown: view.sidebar.mode === "pellora" && deleteUndo.isActive
                                          && view.mainChat !== null
            property int serial: 0
            anchors.right: parent.right
            z: 52
            active: shown
            Connections {
                target: chatDeleteToast.deleteUndo
                function onPendingChanged() {
                    if (chatDeleteToast.deleteUndo.pendingSerial === chatDeleteToast.serial)
                        return
                    chatDeleteToast.serial = chatDeleteToast.deleteUndo.pendingSerial
                    chatDeleteToast.active = false
                    chatDeleteToast.active = Qt.binding(() => chatDeleteToast.shown)
                }
            }
            Component.onCompleted: setSource(Qt.resolvedUrl("ChatDeleteToastLayer.qml"), { mainView: view })
        }
        InfoToast {
            anchors.right: parent.right
            z: 51
            visible: view.shell.infoToastVisible && view.shell.infoToastMessage.length > 0
            message: view.shell.infoToastMessage
            serial: view.shell.infoToastSerial
            onClose: view.shell.closeInfoToast()
        }
        // The update offer, waiting for the user. It rises from below and fades in, and fades
        // out going down (at once under reduced motion).
        Loader {
            id: updateToast
            objectName: "mainwindow.update-toast-layer"
            readonly property var updates: view.shell.updates
            readonly property bool shown: updates.hasPendingUpdate
            property real offset: 0
            anchors.right: parent.right
            z: 21
            active: shown || leaving.running
            visible: active
            source: Qt.resolvedUrl("../../settings/qml/UpdateToastView.qml")
            transform: Translate { y: updateToast.offset }
            onLoaded: {
                item.version = Qt.binding(() => updateToast.updates.pendingVersion)
                item.isInformationOnly = Qt.binding(() => updateToast.updates.pendingIsInformationOnly)
                item.seeChanges.connect(() => updateToast.updates.openReleaseNotes())
                item.restartNow.connect(() => updateToast.updates.installPendingUpdate())
                item.dismiss.connect(() => updateToast.updates.dismissPendingUpdate())
            }
            onShownChanged: {
                leaving.stop()
                entering.stop()
                if (Theme.prefersReducedMotion) {
                    opacity = 1
                    offset = 0
                } else if (shown) {
                    opacity = 0
                    offset = 24
                    entering.start()
                } else {
                    leaving.start()
                }
            }
            ParallelAnimation {
                id: entering
                NumberAnimation { target: updateToast; property: "opacity"; to: 1; duration: 300; easing.type: Easing.OutCubic }
                NumberAnimation { target: updateToast; property: "offset"; to: 0; duration: 300; easing.type: Easing.OutCubic }
            }
            ParallelAnimation {
                id: leaving
                NumberAnimation { target: updateToast; property: "opacity"; to: 0; duration: 200; easing.type: Easing.InCubic }
                NumberAnimation { target: updateToast; property: "offset"; to: 24; duration: 200; easing.type: Easing.InCubic }
            }
        }
        CoPilotFab {
            anchors.right: parent.right
            z: 40
            visible: view.shell.coPilotFabVisible
            onTap: view.shell.toggleCoPilot()
        }
    }

    // An undo takes the job-action toast away: what it undid is said in its place, from a
    // pixel beside the toasts' corner.
    AccessibleAnnouncement {
        id: undoAnnouncement
        objectName: "mainwindow.undo-announcement"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        Connections {
            target: view.shell.actionToast
            function onUndoStarted(title) {
                undoAnnouncement.announce(actionToast.presentations.undo.verb + ". " + title)
            }
        }
    }

    // The global filters over the search focus workspace, made afresh for each opening. A
    // modal panel: its backdrop covers the whole window, the toolbar too, so that nothing the
    // keys cannot reach from the panel stands open to the pointer beside it.
    Loader {
        objectName: "mainwindow.search-focus-filter-layer"
        anchors.fill: parent
        z: 45
        active: view.shell.isSearchFocusWorkspaceActive && view.shell.searchFocusWorkspace.isFilterPanelOpen
        Component.onCompleted: setSource(Qt.resolvedUrl("SearchFocusFilterSlideIn.qml"),
                                         { workspace: view.shell.searchFocusWorkspace })
    }

    // Made at the first Ctrl+K and kept, hidden, between uses: opening it again only shows it.
    Loader {
        id: paletteLayer
        property bool made: false
        objectName: "mainwindow.command-palette-layer"
        anchors.fill: parent
        z: 60
        active: made || view.shell.palette.isPresented
        visible: view.shell.palette.isPresented
        Component.onCompleted: setSource(Qt.resolvedUrl("CommandPaletteView.qml"), { viewModel: view.shell.palette })
        // A go-to command takes the keys to the section gone to once the palette has closed
        // (the palette gives them back to what had them as it opened).
        property bool wentToSection: false
        Connections {
            target: view.sidebar
            enabled: view.shell.palette.isPresented
            function onSelectedSectionChanged() { paletteLayer.wentToSection = true }
        }
        Connections {
            target: view.shell.palette
            function onIsPresentedChanged() {
                if (view.shell.palette.isPresented) {
                    paletteLayer.made = true
                } else if (paletteLayer.wentToSection) {
                    paletteLayer.wentToSection = false
                    Qt.callLater(view.giveKeysToSection)
                }
            }
        }
    }

    // The tour's invitation and what's-new replay, each a modal popup of its own; made the
    // first time a sheet is shown, and kept.
    KeptLoader {
        objectName: "mainwindow.feature-tutorial-layer"
        anchors.fill: parent
        shown: view.shell.featureTutorialSheet.length > 0
        paneUrl: Qt.resolvedUrl("FeatureTutorialLayer.qml")
        paneProperties: ({ mainView: view })
    }
}

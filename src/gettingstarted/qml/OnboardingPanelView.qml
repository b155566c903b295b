import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Pellora
import Pellora.Core

// The getting-started checklist in the main window's toolbar: a pill with the
// progress (the face it always starts with) that opens into a card of the six tasks, each
// with a Go to the place where it is done, and a way to skip the list. Everything it shows
// and does is its model's; the host makes it only while the model is presented. The card is
// made the first time the list opens and the import sheet the first time an import is
// presented, each kept from then on: most main windows show only the pill, and the pill is
// all their first frame has to make.
Item {
    id: panel

    required property OnboardingChecklistModel checklist
    readonly property bool animates: !Theme.prefersReducedMotion
    // Focus the keys moved is kept in view in the steps; focus a click gave is not.
    readonly property bool keysMovedFocus: InputModality.keyboard

    objectName: "onboarding.panel"
    // The pill's size, open or closed: the host keeps a place for it in its toolbar.
    readonly property real pillWidth: pill.implicitWidth
    readonly property real pillHeight: pill.implicitHeight

    // The card's size once it is open; the pill's until it is made. No margin of its own: the
    // host's toolbar sets it apart from the window's edges and the command search.
    implicitWidth: checklist.expanded && cardLoader.item ? cardLoader.item.width : pill.implicitWidth
    implicitHeight: checklist.expanded && cardLoader.item ? cardLoader.item.height : pill.implicitHeight
    width: implicitWidth
    height: implicitHeight

    function tintColor(token) {
        switch (token) {
        case "purple": return "#BF5AF2"
        case "warning": return Theme.warning
        case "accentHover": return Theme.accentHover
        case "orange": return "#FF9F0A"
        case "linkedIn": return Theme.colorFromHex("0A66C2")
        }
        return Theme.accent
    }

    // The pill: the ring, how much is done, a chevron. It grows a little under the pointer.
    GuideButton {
        id: pill
        objectName: "onboarding.panel.pill"
        anchors.right: parent.right
        anchors.top: parent.top
        text: panel.checklist.pillText
        implicitWidth: pillRow.implicitWidth + 28
        implicitHeight: pillRow.implicitHeight + 16
        visible: !panel.checklist.expanded || opacity > 0
        opacity: panel.checklist.expanded ? 0 : 1
        scale: panel.checklist.expanded ? 1.1 : (hovered ? 1.03 : 1)
        transformOrigin: Item.TopRight
        Behavior on opacity { enabled: panel.animates; NumberAnimation { duration: 200 } }
        Behavior on scale {
            enabled: panel.animates
            SpringAnimation { spring: 4; damping: 0.4; epsilon: 0.002 }
        }
        onClicked: panel.checklist.expand()
        contentItem: Item {}
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Theme.bgElevated
            border.width: 1
            border.color: Theme.borderDefault
        }
        RowLayout {
            id: pillRow
            anchors.centerIn: parent
            spacing: 10
            ChecklistProgressRing {
                objectName: "onboarding.panel.pill-ring"
                size: 22
                lineWidth: 3
                progress: panel.checklist.progress
                complete: panel.checklist.isComplete
            }
            Text {
                objectName: "onboarding.panel.pill-text"
                text: panel.checklist.pillText
                textFormat: Text.PlainText
                font: Theme.font(12, Font.DemiBold)
                color: Theme.textPrimary
            }
            SymbolImage {
                name: "chevron.right"
                size: 10
                color: Theme.textMuted
            }
        }
    }

    // The card, made the first time the list opens and kept (hidden) when it closes. It is
    // made closed and opened once made: a Behavior leaves alone the value an item is made
    // with, and the first opening must fade and grow in as every other does.
    Loader {
        id: cardLoader
        anchors.right: parent.right
        anchors.top: parent.top
        active: false
        sourceComponent: cardComponent
        onLoaded: item.open = Qt.binding(() => panel.checklist.expanded)
    }
    Connections {
        target: panel.checklist
        function onExpandedChanged() {
            if (panel.checklist.expanded)
                cardLoader.active = true
        }
    }
    // Closes the card as Escape does, wherever the keys are: keys that were in the card go
    // back to the pill, keys elsewhere (the card opened by a click) stay where they are.
    function closeCard() {
        if (cardLoader.item)
            cardLoader.item.close(cardLoader.item.holdsKeys())
        else
            checklist.collapse()
    }

    // A panel made with its list open, or with an import presented, shows them at once.
    Component.onCompleted: {
        if (checklist.expanded)
            cardLoader.active = true
        importSheet.follow()
    }

    // The card: a header with the ring and a close button, the steps, and a footer with
    // "Skip for now" (or, once all is done, how to bring the list back) and the count.
    Component {
        id: cardComponent
        Rectangle {
            id: card
            // Whether the card shows; false until its loader has made it.
            property bool open: false

            objectName: "onboarding.panel.card"
            width: 420
            height: cardColumn.implicitHeight
            radius: 12
            border.width: 1
            border.color: Theme.borderDefault
            gradient: Gradient {
                orientation: Gradient.Vertical
                GradientStop { position: 0; color: Theme.bgContent }
                GradientStop { position: 1; color: Theme.withOpacity(Theme.bgElevated, 0.98) }
            }
            visible: card.open || opacity > 0
            // Fading out, it takes no click: a click meant for the screen beneath lands there.
            enabled: card.open
            opacity: card.open ? 1 : 0
            scale: card.open ? 1 : 0.9
            transformOrigin: Item.TopRight
            Behavior on opacity { enabled: panel.animates; NumberAnimation { duration: 200 } }
            Behavior on scale { enabled: panel.animates; NumberAnimation { duration: 250; easing.type: Easing.OutBack } }
            // The keyboard moves into the card when it opens, and back to the pill when it
            // closes. Once gone, its steps close again: the card starts with them all closed
            // at each showing.
            onVisibleChanged: {
                if (visible && card.open && pill.activeFocus)
                    closeButton.forceActiveFocus(Qt.TabFocusReason)
                if (!visible) {
                    for (let i = 0; i < stepRows.count; ++i)
                        stepRows.itemAt(i).collapseAtOnce()
                }
            }

            // Closes the card; keys that were in it go back to the pill, where they opened it.
            function close(hadKeys) {
                panel.checklist.collapse()
                if (hadKeys && panel.checklist.presented)
                    pill.forceActiveFocus(Qt.TabFocusReason)
            }
            function holdsKeys() {
                for (let item = card.Window.activeFocusItem; item; item = item.parent) {
                    if (item === card)
                        return true
                }
                return false
            }
            // Escape from anywhere in the card closes it, as its close button does.
            Keys.onEscapePressed: card.close(true)

            // The card takes the pointer over all of it: no hover, click or wheel reaches the
            // screen beneath.
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onWheel: wheel => wheel.accepted = true
            }
            SoftShadow {
                anchors.fill: parent
                z: -1
                cornerRadius: 12
                blur: 12
                offsetY: 4
                color: Qt.rgba(0, 0, 0, 0.2)
            }

            ColumnLayout {
                id: cardColumn
                width: parent.width
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 16
                    Layout.bottomMargin: 12
                    spacing: 8
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        spacing: 3
                        Text {
                            objectName: "onboarding.panel.title"
                            Layout.fillWidth: true
                            text: panel.checklist.isComplete ? qsTr("You're all set!") : qsTr("Getting Started")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: panel.checklist.isComplete ? Theme.headlineFont : Theme.captionFont
                            color: panel.checklist.isComplete ? Theme.success : Theme.accent
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Text {
                            objectName: "onboarding.panel.subtitle"
                            Layout.fillWidth: true
                            visible: !panel.checklist.isComplete
                            text: qsTr("Complete these steps to get the most out of Pellora")
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.font(12)
                            color: Theme.textSecondary
                        }
                    }
                    ChecklistProgressRing {
                        objectName: "onboarding.panel.card-ring"
                        Layout.alignment: Qt.AlignTop
                        size: 32
                        lineWidth: 3.5
                        progress: panel.checklist.progress
                        complete: panel.checklist.isComplete
                    }
                    GuideButton {
                        id: closeButton
                        objectName: "onboarding.panel.close"
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: 18
                        implicitHeight: 18
                        text: qsTr("Close onboarding panel")
                        onClicked: card.close(activeFocus)
                        contentItem: SymbolImage {
                            name: "xmark.circle.fill"
                            size: 14
                            color: Theme.textMuted
                        }
                    }
                }

                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }

                Flickable {
                    id: steps
                    objectName: "onboarding.panel.steps"
                    Layout.fillWidth: true
                    implicitHeight: Math.min(360, stepColumn.implicitHeight + 8)
                    contentWidth: width
                    contentHeight: stepColumn.implicitHeight + 8
                    boundsBehavior: Flickable.StopAtBounds
                    interactive: contentHeight > height
                    clip: true
                    ScrollBar.vertical: ScrollBar { policy: steps.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

                    // The rows are made again when the list changes, which it may while the card
                    // is closed: a positioner holds them, since a hidden layout keeps removed
                    // items and reads them on its next resize.
                    Column {
                        id: stepColumn
                        y: 4
                        width: steps.width
                        spacing: 0
                        Repeater {
                            id: stepRows
                            model: panel.checklist
                            OnboardingStepRowView {
                                required property int index
                                required property var model
                                objectName: "onboarding.panel.step." + model.identifier
                                width: stepColumn.width
                                stepNumber: model.stepNumber
                                title: model.title
                                tint: panel.tintColor(model.tint)
                                isComplete: model.isComplete
                                subTasks: model.subTasks
                                onGo: panel.checklist.go(index)
                            }
                        }
                    }
                }

                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.borderSubtle }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 12
                    Layout.bottomMargin: 12
                    spacing: 8
                    Text {
                        objectName: "onboarding.panel.hint"
                        Layout.fillWidth: true
                        visible: panel.checklist.isComplete
                        text: panel.checklist.reopenHint
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.font(11)
                        color: Theme.textMuted
                    }
                    GuideButton {
                        id: skipButton
                        objectName: "onboarding.panel.skip"
                        visible: !panel.checklist.isComplete
                        focusRadius: 4
                        text: qsTr("Skip for now")
                        implicitWidth: skipLabel.implicitWidth
                        implicitHeight: skipLabel.implicitHeight
                        onClicked: panel.checklist.skip()
                        contentItem: Text {
                            id: skipLabel
                            text: skipButton.text
                            textFormat: Text.PlainText
                            font: Theme.font(12, Font.Medium)
                            color: skipButton.hovered ? Theme.textSecondary : Theme.textMuted
                        }
                    }
                    Item { Layout.fillWidth: !panel.checklist.isComplete }
                    Text {
                        objectName: "onboarding.panel.count"
                        text: panel.checklist.countText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        textFormat: Text.PlainText
                        font: Theme.font(11, Font.DemiBold)
                        color: Theme.accent
                        leftPadding: 8
                        rightPadding: 8
                        topPadding: 3
                        bottomPadding: 3
                        Rectangle {
                            anchors.fill: parent
                            z: -1
                            radius: height / 2
                            color: Theme.withOpacity(Theme.accent, 0.14)
                        }
                    }
                }
            }

            // The keyboard's place in the steps stays in view as Tab moves through them; a
            // click lands on what shows, so it moves nothing (as FocusInView does).
            Connections {
                target: panel.Window.window
                enabled: panel.keysMovedFocus
                function onActiveFocusItemChanged() {
                    const focused = panel.Window.window ? panel.Window.window.activeFocusItem : null
                    for (let item = focused; item; item = item.parent) {
                        if (item === stepColumn) {
                            const top = focused.mapToItem(stepColumn, 0, 0).y
                            if (top < steps.contentY)
                                steps.contentY = Math.max(0, top - 4)
                            else if (top + focused.height > steps.contentY + steps.height)
                                steps.contentY = Math.min(steps.contentHeight - steps.height, top + focused.height + 4 - steps.height)
                            return
                        }
                    }
                }
            }
        }
    }

    // The import sheet of step 6, opened with a fresh controller each time; an import that
    // stored connections closes it and completes the step, any other close changes nothing.
    // It is loaded by address when an import is first presented and kept from then on:
    // naming its type here would have every start read its code.
    Loader {
        id: importSheet

        // Opens the sheet while an import is presented and closes it when that ends; makes
        // it first if need be, and opens it once it is made.
        function follow() {
            if (!item) {
                if (panel.checklist.importPresented)
                    setSource(Qt.resolvedUrl("../../network/qml/NetworkImportSheet.qml"),
                              { objectName: "onboarding.panel.import-sheet" })
                return
            }
            if (panel.checklist.importPresented && !item.visible)
                item.open()
            else if (!panel.checklist.importPresented && item.visible)
                item.close()
        }

        onLoaded: {
            item.controller = Qt.binding(() => panel.checklist.importController)
            follow()
        }
    }
    Connections {
        target: panel.checklist
        function onImportChanged() { importSheet.follow() }
    }
    Connections {
        target: importSheet.item
        function onClosed() { panel.checklist.closeImport() }
    }
}

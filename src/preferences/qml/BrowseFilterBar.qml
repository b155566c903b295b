import QtQuick
import QtQuick.Templates as T
import Pellora

// The strip above the job list and the company list: a search field and the Filters
// button, whose badge counts the filters that currently narrow the list. The search text
// and the feed switches belong to the host; the bar keeps only whether the filter control
// room is open.
Rectangle {
    id: bar

    property string searchText: ""
    property string searchPlaceholder: "Try: \"Product manager in Fintech\""
    // What a reader hears the field called: the placeholder's words, as a person reads them.
    property string searchAccessibleName: searchPlaceholder.replace(/(\.\.\.|…)$/, "")
    property bool showsDiscoveryControls: true
    // The host's feed switches, { favoriteCompaniesOnly, bestMatch }, or null where the
    // list has none (best match absent outside the New Jobs folder).
    property var feedOptions: null
    // Choices of the filter control room's draft that narrow the results.
    property int narrowingCount: 0
    // The filter control room, shown while open: the file at this address, made afresh with
    // `controlRoomProperties` at each opening. Loaded by address, its code is read only once
    // a user first opens it. Its root may emit dismissed() and applyFeedOptions(change), and
    // receives feedOptions.
    property url controlRoomUrl
    property var controlRoomProperties: ({})
    property bool isControlRoomOpen: false

    readonly property int activeFilterCount: narrowingCount
        + (feedOptions && feedOptions.favoriteCompaniesOnly === true ? 1 : 0)
        + (feedOptions && feedOptions.bestMatch === true ? 1 : 0)

    // Search field widths: minimum in the wide and the compact row, ideal, maximum.
    readonly property real wideSearchMinimum: showsDiscoveryControls ? 360 : 280
    readonly property real compactSearchMinimum: showsDiscoveryControls ? 280 : 240
    readonly property real searchIdealWidth: showsDiscoveryControls ? 560 : 280
    readonly property real searchMaximumWidth: showsDiscoveryControls ? Infinity : 280
    readonly property real availableWidth: width - 24
    readonly property bool isWide: searchIdealWidth + 8 + filtersButton.wideWidth <= availableWidth

    signal search()
    signal applyFeedOptions(var change)

    objectName: showsDiscoveryControls ? "jobs.header" : "companies.search.header"
    color: Theme.bgContent
    implicitWidth: searchIdealWidth + 8 + filtersButton.wideWidth + 24
    implicitHeight: Math.max(searchField.implicitHeight, filtersButton.implicitHeight) + 20

    function clampedSearchWidth() {
        const minimum = isWide ? wideSearchMinimum : compactSearchMinimum
        const room = availableWidth - 8 - filtersButton.width
        return Math.max(minimum, Math.min(searchMaximumWidth, room))
    }

    Row {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Rectangle {
            id: searchField
            objectName: bar.showsDiscoveryControls ? "jobs.header.search" : "companies.search.field"
            width: bar.clampedSearchWidth()
            implicitHeight: Math.max(input.implicitHeight, 16) + 16
            height: implicitHeight
            radius: 4
            color: Theme.bgElevated
            clip: true
            border.color: Theme.keyboardFocus
            border.width: input.activeFocus ? 2 : 0

            Row {
                x: 8
                width: parent.width - 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                SymbolImage {
                    name: "magnifyingglass"
                    size: 12
                    color: Theme.textMuted
                    anchors.verticalCenter: parent.verticalCenter
                }
                TextInput {
                    id: input
                    objectName: "searchInput"
                    width: parent.width - 12 - 6 - (clearButton.visible ? clearButton.width + 6 : 0)
                    anchors.verticalCenter: parent.verticalCenter
                    text: bar.searchText
                    font: Theme.bodyFont
                    color: Theme.textPrimary
                    selectByMouse: true
                    clip: true
                    activeFocusOnTab: true
                    // A bare text input has no node of its own: the reader would hear the
                    // pane around it.
                    Accessible.role: Accessible.EditableText
                    Accessible.name: bar.searchAccessibleName
                    onTextEdited: bar.searchText = text
                    onAccepted: bar.search()

                    Text {
                        visible: input.text.length === 0
                        text: bar.searchPlaceholder
                        textFormat: Text.PlainText
                        font: input.font
                        color: Theme.textMuted
                        elide: Text.ElideRight
                        width: input.width
                    }
                }
                T.AbstractButton {
                    id: clearButton
                    objectName: "clearSearch"
                    visible: bar.searchText.length > 0
                    implicitWidth: Math.max(14, clearSymbol.implicitWidth)
                    implicitHeight: Math.max(14, clearSymbol.implicitHeight)
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.role: Accessible.Button
                    Accessible.name: "Clear search"
                    onClicked: {
                        bar.searchText = ""
                        bar.search()
                    }
                    SymbolImage {
                        id: clearSymbol
                        anchors.centerIn: parent
                        name: "xmark.circle.fill"
                        size: 12
                        color: Theme.textMuted
                    }
                    FocusRing { shown: clearButton.visualFocus; anchors.margins: -1; radius: height / 2 }
                }
            }
        }

        T.AbstractButton {
            id: filtersButton
            objectName: "filters.open"

            readonly property bool active: bar.activeFilterCount >= 1
            readonly property color tint: active ? Theme.accent : Theme.textMuted
            // The button's width with its word, for the choice of the wide row.
            readonly property real wideWidth: filtersSymbol.implicitWidth + 5 + filtersWord.implicitWidth
                                              + (badge.visible ? 5 + badge.width : 0) + 20

            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: label.implicitWidth + 20
            implicitHeight: label.implicitHeight + 20
            Accessible.role: Accessible.Button
            Accessible.name: "Filters"
            Accessible.description: active ? qsTr("%1 active").arg(bar.activeFilterCount) : "No active filters"
            onClicked: bar.isControlRoomOpen = true

            background: Rectangle {
                radius: height / 2
                color: filtersButton.active ? Theme.withOpacity(Theme.accent, 0.12) : Theme.bgElevated
                border.width: filtersButton.visualFocus ? 2 : 1
                border.color: filtersButton.visualFocus ? Theme.keyboardFocus
                            : filtersButton.active ? Theme.withOpacity(Theme.accent, 0.3) : Theme.borderSubtle
            }

            Row {
                id: label
                anchors.centerIn: parent
                spacing: 5

                SymbolImage {
                    id: filtersSymbol
                    name: "slider.horizontal.3"
                    size: 11
                    font.weight: Font.DemiBold
                    color: filtersButton.tint
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    id: filtersWord
                    objectName: "filtersWord"
                    visible: bar.isWide
                    text: "Filters"
                    textFormat: Text.PlainText
                    font: Theme.font(11, Font.DemiBold)
                    color: filtersButton.tint
                    anchors.verticalCenter: parent.verticalCenter
                }
                Rectangle {
                    id: badge
                    objectName: "badge"
                    visible: filtersButton.active
                    width: badgeText.implicitWidth + 10
                    height: badgeText.implicitHeight + 4
                    radius: height / 2
                    color: Theme.accent
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        id: badgeText
                        objectName: "badgeText"
                        anchors.centerIn: parent
                        text: bar.activeFilterCount
                        textFormat: Text.PlainText
                        font: Theme.font(9, Font.Bold)
                        color: "white"
                    }
                }
            }
        }
    }

    // A new room at each opening; none while closed.
    WantedLoader {
        id: roomLoader
        objectName: "controlRoomLoader"
        wanted: bar.isControlRoomOpen && bar.controlRoomUrl.toString().length > 0
        address: bar.controlRoomUrl
        initialProperties: bar.controlRoomProperties
        // The room edits a copy of the switches it was opened with.
        onLoaded: {
            if ("feedOptions" in item)
                item.feedOptions = bar.feedOptions
        }
        Connections {
            target: roomLoader.item
            ignoreUnknownSignals: true
            function onDismissed() { bar.isControlRoomOpen = false }
            function onApplyFeedOptions(change) { bar.applyFeedOptions(change) }
        }
    }
}

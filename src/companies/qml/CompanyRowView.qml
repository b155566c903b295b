import QtQuick
import QtQuick.Templates as T
import Pellora
import Pellora.Core

// One company in the list: logo, name with its funding badge, its count of jobs and the star.
// The list makes and recycles these by the dozen as the user types, so the row is laid out
// by fixed positions (no layouts) with few items and bindings, and every binding reads the
// row's current company: a recycled row shows its new company at once.
Rectangle {
    id: row

    required property var company
    // The company the row draws: as a removed row goes, the list hands it no company for the
    // moment it lasts, and it goes on drawing the last one.
    readonly property var drawnCompany: company ? company : lastCompany
    property var lastCompany: ({ id: -1, name: "", totalJobCountText: "", isFavorite: false, logoURL: "",
                                 fallbackLogoURL: "", fundingBadgeText: "" })
    onCompanyChanged: if (company) lastCompany = company
    Component.onCompleted: if (company) lastCompany = company
    property bool selected: false
    property bool favoriteUpdating: false
    // False while the list keeps this row in its pool for reuse: a pooled row runs no
    // animation and answers to no name, so it is never mistaken for a row on screen.
    property bool inUse: true
    // The keys came to this row from the keyboard: its ring shows while it has them.
    property bool showsKeyRing: false

    signal clicked()
    signal toggleFavorite()

    readonly property int leftMargin: 10
    readonly property int rightMargin: 8
    readonly property int spacing: 10
    readonly property int logoSize: 32
    readonly property int starSize: 28
    readonly property real textLeft: leftMargin + logoSize + spacing
    // The name and its badge take what the count and the star leave.
    readonly property real textWidth: Math.max(0, jobs.x - spacing - textLeft)

    implicitHeight: 56
    radius: 6

    // The row is where the keys stand in the list: a reader hears it as a list item, the
    // company with its count of jobs, as Up and Down move the selection to it.
    Accessible.role: Accessible.ListItem
    Accessible.name: qsTr("%1, %2 Jobs").arg(row.drawnCompany.name).arg(row.drawnCompany.totalJobCountText)
    Accessible.description: row.drawnCompany.isFavorite ? qsTr("Favorite") : ""
    Accessible.selectable: true
    Accessible.selected: row.selected
    Accessible.onPressAction: row.clicked()
    color: selected ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.22)
                    : (hover.hovered ? Theme.bgElevated : "transparent")

    // On the row while the keys are there, not on its star.
    FocusRing { shown: row.showsKeyRing && row.activeFocus; anchors.margins: 1; radius: 6 }

    HoverHandler { id: hover }
    // A click on the star is the star's alone: it neither selects the row nor opens it.
    TapHandler {
        onTapped: eventPoint => {
            if (!star.contains(star.mapFromItem(row, eventPoint.position)))
                row.clicked()
        }
    }

    CompanyLogoView {
        objectName: "company-row-logo"
        x: row.leftMargin
        y: (row.height - row.logoSize) / 2
        url: row.drawnCompany.logoURL
        fallbackURL: row.drawnCompany.fallbackLogoURL
        companyName: row.drawnCompany.name
        size: row.logoSize
    }

    // The name on one line, cut short before the badge, the count and the star.
    Text {
        id: nameText
        objectName: "company-row-name"
        x: row.textLeft
        y: Math.round((row.height - height) / 2)
        width: Math.max(0, Math.min(implicitWidth, row.textWidth - (badge.visible ? badge.width + 8 : 0)))
        text: row.drawnCompany.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Theme.headlineFont
        color: Theme.textPrimary
    }
    Rectangle {
        id: badge
        objectName: "company-row-badge"
        x: nameText.x + nameText.width + 8
        y: Math.round((row.height - height) / 2)
        visible: badgeText.text !== ""
        width: badgeText.implicitWidth + 10
        height: badgeText.implicitHeight + 2
        radius: height / 2
        color: Theme.bgSurface
        Text {
            id: badgeText
            x: 5
            y: 1
            text: row.drawnCompany.fundingBadgeText
            textFormat: Text.PlainText
            font: Theme.font(10, Font.Medium)
            color: Theme.textSecondary
        }
    }
    // The count of jobs in its capsule, just before the star.
    Rectangle {
        id: jobs
        x: star.x - row.spacing - width
        y: Math.round((row.height - height) / 2)
        width: jobsText.implicitWidth + 12
        height: jobsText.implicitHeight + 4
        radius: height / 2
        color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.15)
        Text {
            id: jobsText
            objectName: "company-row-jobs"
            x: 6
            y: 2
            text: qsTr("%1 Jobs").arg(row.drawnCompany.totalJobCountText)
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.accent
        }
    }

    // The star: one glyph that is also the button (Tab reaches it, Space presses it, and its
    // ring shows where the keys are); it pulses while its write is under way.
    T.AbstractButton {
        id: star
        // The symbol it shows, named as on the glyph it was before it became a button.
        readonly property string name: row.drawnCompany.isFavorite ? "star.fill" : "star"
        objectName: row.inUse ? "company-row-star-" + row.drawnCompany.id : ""
        x: row.width - row.rightMargin - row.starSize
        y: (row.height - row.starSize) / 2
        width: row.starSize
        height: row.starSize
        // The list is one Tab stop: of the stars, only the selected row's comes after it.
        // A click leaves the keys on the row, so the arrows go on walking the companies.
        // It keeps its policy while it holds the keys, until they reach the next row: Qt
        // refuses to take Tab from the item with the keys.
        focusPolicy: row.selected || activeFocus ? Qt.TabFocus : Qt.NoFocus
        Accessible.role: Accessible.Button
        // Named with its company: a list of stars otherwise reads the same on every row.
        Accessible.name: row.drawnCompany.isFavorite ? qsTr("Remove %1 from favorites").arg(row.drawnCompany.name)
                                                : qsTr("Add %1 to favorites").arg(row.drawnCompany.name)
        Accessible.description: row.favoriteUpdating ? qsTr("Updating") : ""
        onClicked: row.toggleFavorite()
        // Down to 0.35 and back within one loop; full again the moment it stops, so that a
        // row recycled mid-pulse never shows another company's star faded.
        NumberAnimation on opacity {
            running: row.favoriteUpdating && row.inUse
            loops: Animation.Infinite
            from: 1
            to: 0.35
            duration: 900
            easing.type: Easing.SineCurve
            onRunningChanged: if (!running) star.opacity = 1
        }
        background: Rectangle {
            visible: star.visualFocus
            radius: 6
            color: "transparent"
            border.width: 2
            border.color: Theme.keyboardFocus
        }
        contentItem: SymbolImage {
            name: star.name
            size: 15
            color: row.drawnCompany.isFavorite ? Theme.warning : Theme.textMuted
        }
    }
}

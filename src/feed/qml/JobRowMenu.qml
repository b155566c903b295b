import QtQuick
import Pellora
import QtQuick.Controls.Basic

// A row's context menu: triage actions for the job's status (for a list that takes them),
// opening or copying its link, and copying its title or company.
Menu {
    id: menu
    PopupFocusReturn { popup: menu }

    property string userStatus: ""
    property bool hasJobUrl: false
    // The link gate opens the job's address: only then can Open in Browser be chosen. For one it
    // refuses (or none) it stands greyed, as for a job without an address; an address there is
    // may still be copied.
    property bool opensListing: false
    // False for a list whose rows take no triage: the menu then has no actions section.
    property bool offersTriage: true
    readonly property bool isOpen: userStatus === ""
    readonly property bool isSaved: userStatus === "check_later" || userStatus === "applying"

    signal action(string name)
    signal openInBrowser()
    signal copyLink()
    signal copyTitle()
    signal copyCompany()

    objectName: "feed.row-menu"

    MenuItem { text: qsTr("Applied"); objectName: "feed.menu.applied"; visible: menu.offersTriage && (menu.isOpen || menu.isSaved); height: visible ? implicitHeight : 0; onTriggered: menu.action("confirm_applied") }
    MenuItem { text: qsTr("Check Later"); objectName: "feed.menu.check-later"; visible: menu.offersTriage && menu.isOpen; height: visible ? implicitHeight : 0; onTriggered: menu.action("check_later") }
    MenuItem { text: qsTr("Not Interested"); objectName: "feed.menu.not-interested"; visible: menu.offersTriage && (menu.isOpen || menu.isSaved); height: visible ? implicitHeight : 0; onTriggered: menu.action("not_interested") }
    MenuItem { text: qsTr("Undo"); objectName: "feed.menu.undo"; visible: menu.offersTriage && !menu.isOpen; height: visible ? implicitHeight : 0; onTriggered: menu.action("undo") }
    MenuSeparator { visible: menu.offersTriage; height: visible ? implicitHeight : 0 }
    MenuItem { text: qsTr("Open in Browser"); objectName: "feed.menu.open"; enabled: menu.opensListing; onTriggered: menu.openInBrowser() }
    MenuItem { text: qsTr("Copy Link"); objectName: "feed.menu.copy-link"; enabled: menu.hasJobUrl; onTriggered: menu.copyLink() }
    MenuSeparator {}
    MenuItem { text: qsTr("Copy Title"); onTriggered: menu.copyTitle() }
    MenuItem { text: qsTr("Copy Company"); onTriggered: menu.copyCompany() }
}

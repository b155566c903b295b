import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtTest
import Pellora.Core

// Qt's own file dialog, as the app shows it where the desktop offers none (offscreen it
// always is Qt's), over this folder's test files: Open takes the row the dialog highlights,
// and the path bar is drawn in the field colour of a dark palette, not white under white names.
Item {
    id: root
    width: 900
    height: 600

    FileDialog {
        id: dialog
        nameFilters: ["QML (*.qml)"]
    }
    FileDialogAdapter {
        id: adapter
        dialog: dialog
        startFolder: FileDialogAdapter.Documents
    }
    Component {
        id: downloadsPicker
        QtObject {
            id: picker
            readonly property FileDialog dialog: FileDialog {}
            readonly property FileDialogAdapter adapter: FileDialogAdapter {
                dialog: picker.dialog
                startFolder: FileDialogAdapter.Downloads
            }
        }
    }
    SignalSpy { id: accepted; target: dialog; signalName: "accepted" }

    function find(item, matches) {
        if (!item)
            return null
        if (matches(item))
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], matches)
            if (found)
                return found
        }
        return null
    }
    function shown(matches) {
        return find(root.Window.window.contentItem, item => item.visible && matches(item))
    }

    TestCase {
        name: "FileDialogAdapter"
        when: windowShown

        // The app's palette is dark before any dialog is made (DarkAppearance).
        function initTestCase() {
            root.Window.window.palette.base = "#27292d"
        }
        function init() {
            accepted.clear()
            dialog.parentWindow = root.Window.window
            dialog.currentFolder = Qt.resolvedUrl(".")
        }
        function cleanup() {
            dialog.close()
        }

        // The dialog is shown, the rows of its folder are listed and one is highlighted. Qt
        // lists a folder on a thread, so the rows of the folder shown before (at first, the
        // working directory) can stand in the list for a while after it opens.
        function openedList() {
            dialog.open()
            const folder = String(dialog.currentFolder).replace(/\/?$/, "/")
            let list = null
            tryVerify(() => {
                list = shown(item => item.objectName === "fileDialogListView")
                return list && list.count > 1 && list.currentItem
                        && String(list.currentItem.file).startsWith(folder)
            })
            return list
        }
        function openButton() {
            return shown(item => item instanceof Button && item.text === "Open")
        }

        function test_startsInItsFolder() {
            const picker = createTemporaryObject(downloadsPicker, root)
            verify(String(picker.dialog.currentFolder).startsWith("file:///"))
            compare(picker.dialog.currentFolder, picker.adapter.folderUrl(FileDialogAdapter.Downloads))
        }

        function test_openTakesTheHighlightedRow() {
            const list = openedList()
            const highlighted = list.currentItem.file
            const open = openButton()
            tryVerify(() => open.enabled, 2000, "Open is enabled for the highlighted row")
            mouseClick(open)
            compare(accepted.count, 1)
            compare(dialog.selectedFile, highlighted)
        }

        function test_openTakesTheRowMovedTo() {
            const list = openedList()
            list.currentItem.forceActiveFocus()
            // Under load the row takes the keys a little after asking for them.
            tryVerify(() => list.currentItem.activeFocus)
            // The highlighted row taken as the selection first, as the dialog does once it has
            // settled after opening: on a loaded machine a row moved to before that was seen
            // moved back to the first.
            tryVerify(() => String(dialog.selectedFile) === String(list.currentItem.file))
            keyClick(Qt.Key_Down)
            tryCompare(list, "currentIndex", 1)
            const highlighted = list.currentItem.file
            // The dialog takes the row moved to as its selection a little after the list
            // moves, and its Open follows; on a loaded machine that can take a few frames.
            const open = openButton()
            tryVerify(() => open.enabled && list.currentIndex === 1 && String(list.currentItem.file) === String(highlighted),
                      5000, "Open is ready for the row moved to")
            mouseClick(open)
            compare(accepted.count, 1)
            compare(dialog.selectedFile, highlighted)
        }

        function test_pathBarTakesTheFieldColour() {
            openedList()
            const bar = shown(item => String(item).startsWith("FolderBreadcrumbBar"))
            verify(bar)
            tryVerify(() => Qt.colorEqual(bar.background.color, "#27292d"))
        }
    }
}

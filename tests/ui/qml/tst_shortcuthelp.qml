import QtQuick
import QtTest
import Pellora

Item {
    id: root
    width: 440
    height: 560

    Component {
        id: helpComponent
        ShortcutHelpView { width: 440; height: 560 }
    }

    TestCase {
        name: "ShortcutHelpView"
        when: windowShown

        function test_sectionsAndRowsComeFromTheCatalogue() {
            const help = createTemporaryObject(helpComponent, root)
            const expected = { Triage: 4, Navigation: 5, Workspace: 6 }
            for (const category of ["Triage", "Navigation", "Workspace"]) {
                const section = findChild(help, "shortcut-section-" + category)
                verify(section, category)
                compare(findChild(section, "header").text, category.toUpperCase())
                compare(ShortcutCatalog.shortcutsIn(category).length, expected[category])
            }
            const first = findChild(help, "shortcut-row-mark-applied")
            compare(findChild(first, "title").text, "Mark applied")
            compare(findChild(first, "keycap").text, "A")
            const last = findChild(help, "shortcut-row-dismiss")
            compare(findChild(last, "title").text, "Close the current surface")
            compare(findChild(last, "keycap").text, "Esc")
            compare(findChild(findChild(help, "shortcut-row-command-palette"), "keycap").text, "Ctrl+K")
        }
    }
}

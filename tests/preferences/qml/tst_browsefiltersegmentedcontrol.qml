import QtQuick
import QtTest
import Pellora

TestCase {
    id: testCase
    name: "BrowseFilterSegmentedControl"
    when: windowShown
    visible: true
    width: 600
    height: 200

    readonly property var modalityOptions: [
        { id: "full_time", value: "full_time", title: "Full-Time" },
        { id: "internship", value: "internship", title: "Internships" },
        { id: "all", value: "all", title: "All" },
    ]

    Component {
        id: controlComponent
        BrowseFilterSegmentedControl { width: 400 }
    }

    function option(control, id) { return findChild(control, "option_" + id) }
    // The row places its buttons when it is polished, before the first frame.
    function make(properties) {
        const control = createTemporaryObject(controlComponent, testCase, properties)
        verify(control)
        waitForRendering(control)
        return control
    }

    function test_modalityOptionsWriteTheHostValue() {
        const control = make({ options: modalityOptions, selection: "full_time" })
        compare(option(control, "full_time").contentItem.text, "Full-Time")
        compare(option(control, "internship").contentItem.text, "Internships")
        compare(option(control, "all").contentItem.text, "All")
        verify(option(control, "full_time").selected)
        mouseClick(option(control, "all"))
        compare(control.selection, "all")
        verify(option(control, "all").selected)
        verify(!option(control, "full_time").selected)
        mouseClick(option(control, "all"))
        compare(control.selection, "all")
        verify(option(control, "all").selected)
    }

    function test_unknownSelectionHighlightsNothing() {
        const control = make({ options: modalityOptions, selection: "contract" })
        for (const o of modalityOptions)
            verify(!option(control, o.id).selected, o.id)
        mouseClick(option(control, "internship"))
        verify(option(control, "internship").selected)
    }

    function test_titleStandsInForAMissingId() {
        const control = make({ options: [{ value: 1, title: "One" }], selection: 1 })
        verify(option(control, "One").selected)
    }

    function test_narrowWidthScrollsWithMinimumWidths() {
        const control = make({ options: modalityOptions, selection: "all" })
        verify(control.expandsToWidth)
        const shared = option(control, "all").width
        fuzzyCompare(option(control, "full_time").width, shared, 0.5)
        control.width = 120
        verify(!control.expandsToWidth)
        for (const o of modalityOptions)
            verify(option(control, o.id).width >= 76, o.id)
        verify(findChild(control, "strip").interactive)
    }

    function test_emptyOptionsLeaveTheFrame() {
        const control = make({ options: [] })
        compare(control.implicitWidth, 10)
    }
}

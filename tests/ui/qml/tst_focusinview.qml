import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtTest
import Pellora
import "../../harness/TabWalk.js" as TabWalk

Item {
    id: root
    width: 300
    height: 240

    // A form taller than its viewport, of fields and buttons, in a plain flickable or a
    // scroll view, the keeper put in it.
    Component {
        id: flickableForm
        Flickable {
            id: page
            anchors.fill: parent
            contentHeight: form.height
            clip: true
            FocusInView { target: page }
            Column {
                id: form
                width: page.width
                spacing: 30
                Repeater {
                    model: 8
                    delegate: TextField { objectName: "field-" + index; width: 200; height: 40 }
                }
                Button { objectName: "last"; text: "Save"; height: 40 }
            }
        }
    }
    Component {
        id: scrollViewForm
        ScrollView {
            id: page
            anchors.fill: parent
            clip: true
            FocusInView { target: page }
            Column {
                width: page.width
                spacing: 30
                Repeater {
                    model: 8
                    delegate: TextField { objectName: "field-" + index; width: 200; height: 40 }
                }
            }
        }
    }

    // The same form inside a focus scope, as a page loaded into a flickable is: a control
    // that loses the keys hands them to the scope. Its button disables itself when pressed,
    // as a card does while its write is on its way.
    Component {
        id: scopedForm
        Flickable {
            id: page
            anchors.fill: parent
            contentHeight: scope.height
            clip: true
            FocusInView { target: page }
            FocusScope {
                id: scope
                objectName: "scope"
                width: page.width
                height: form.height
                Column {
                    id: form
                    width: page.width
                    spacing: 30
                    Repeater {
                        model: 8
                        delegate: Button {
                            objectName: "button-" + index
                            text: "Pick " + index
                            height: 40
                            focusPolicy: Qt.StrongFocus
                            onClicked: enabled = false
                        }
                    }
                }
            }
        }
    }

    // The form under a header whose button is outside the scrolling page, as a wizard's
    // Back is.
    Component {
        id: headedForm
        Item {
            anchors.fill: parent
            Button { objectName: "header"; text: "Back"; height: 40; focusPolicy: Qt.StrongFocus }
            Flickable {
                id: page
                objectName: "page"
                y: 40
                width: parent.width
                height: parent.height - 40
                contentHeight: form.height
                clip: true
                FocusInView { target: page }
                Column {
                    id: form
                    width: page.width
                    spacing: 30
                    Repeater {
                        model: 8
                        delegate: TextField { objectName: "field-" + index; width: 200; height: 40 }
                    }
                }
            }
        }
    }

    // A step whose list above its button gets its rows: the layout places them on its next
    // polish, which moves the button down past the viewport's foot.
    Component {
        id: growingForm
        Flickable {
            id: page
            property bool rowsIn: false
            anchors.fill: parent
            contentHeight: form.implicitHeight
            clip: true
            FocusInView { target: page }
            ColumnLayout {
                id: form
                objectName: "form"
                width: page.width
                spacing: 12
                TextField { objectName: "search"; Layout.preferredWidth: 200 }
                Item { Layout.preferredHeight: page.rowsIn ? 400 : 40 }
                Button { objectName: "continue"; text: "Continue" }
            }
        }
    }

    TestCase {
        name: "FocusInView"
        when: windowShown

        function test_tabBringsEachControlIntoView_data() {
            return [
                { tag: "flickable", form: flickableForm, stops: 9 },
                { tag: "scroll view", form: scrollViewForm, stops: 8 },
            ]
        }
        function test_tabBringsEachControlIntoView(data) {
            const form = createTemporaryObject(data.form, root)
            waitForItemPolished(form)
            const stops = TabWalk.verifyWalk(this, form, null)
            compare(stops.length, data.stops)
        }

        // The keys reach the button in the turn the rows come, before the layout has moved
        // it: once laid out, the button is still in view.
        function test_keysGivenBeforeALayoutFollowTheControl() {
            const form = createTemporaryObject(growingForm, root)
            waitForItemPolished(findChild(form, "form"))
            const button = findChild(form, "continue")
            verify(TabWalk.inView(button))
            form.rowsIn = true
            button.forceActiveFocus(Qt.TabFocusReason)
            waitForItemPolished(findChild(form, "form"))
            verify(button.mapToItem(form.contentItem, 0, 0).y > form.height)
            verify(TabWalk.inView(button), "the button the keys went to shows once laid out")
        }

        // Back from the last field by Shift+Tab, each field shows again above.
        function test_shiftTabScrollsBack() {
            const form = createTemporaryObject(flickableForm, root)
            waitForItemPolished(form)
            findChild(form, "last").forceActiveFocus(Qt.TabFocusReason)
            verify(form.contentY > 0)
            const stops = TabWalk.walk(this, form, null, { backwards: true })
            compare(TabWalk.names(stops), ["field-7", "field-6", "field-5", "field-4", "field-3", "field-2",
                                           "field-1", "field-0", "last"])
            verify(stops.every(stop => stop.inView))
        }

        // A click lands on what shows: the view stays where the reader has it.
        function test_keysGivenToAControlInViewMoveNothing() {
            const form = createTemporaryObject(flickableForm, root)
            waitForItemPolished(form)
            form.contentY = 20
            mouseClick(findChild(form, "field-1"))
            verify(findChild(form, "field-1").activeFocus)
            compare(form.contentY, 20)
        }

        // A click on a control the viewport's foot cuts takes the keys there and leaves the
        // page where the reader has it: scrolling would move the page under the pointer.
        // Focus that code then hands on, with no key pressed since, moves nothing either.
        function test_aClickMovesNothing() {
            const form = createTemporaryObject(flickableForm, root)
            waitForItemPolished(form)
            const field = findChild(form, "field-3")
            verify(field.mapToItem(form, 0, field.height).y > form.height)
            mouseClick(field, field.width / 2, 4)
            verify(field.activeFocus)
            compare(form.contentY, 0)
            findChild(form, "last").forceActiveFocus()
            compare(form.contentY, 0)
            // The keys then move the page again: Tab from the field above the cut one.
            findChild(form, "field-2").forceActiveFocus()
            compare(form.contentY, 0)
            keyClick(Qt.Key_Tab)
            verify(field.activeFocus)
            verify(form.contentY > 0)
        }

        // A control that disables itself hands the keys to the scope around it: that is no
        // control the user went to, so the page stays, by click or by the keys, also when
        // the keys come back to the control.
        function test_keysFallingBackToTheScopeMoveNothing_data() {
            return [{ tag: "click", byKeys: false }, { tag: "Space", byKeys: true }]
        }
        function test_keysFallingBackToTheScopeMoveNothing(data) {
            const form = createTemporaryObject(scopedForm, root)
            waitForItemPolished(form)
            const button = findChild(form, "button-4")
            if (data.byKeys)
                button.forceActiveFocus(Qt.TabFocusReason)
            form.contentY = 150
            if (data.byKeys)
                keyClick(Qt.Key_Space)
            else
                mouseClick(button)
            compare(button.enabled, false)
            verify(findChild(form, "scope").activeFocus)
            compare(form.contentY, 150)
            button.enabled = true
            verify(button.activeFocus)
            compare(form.contentY, 150)
        }

        // The keys coming back to the control that had them (a button enabled again after
        // its work) leave the view where the reader scrolled it.
        function test_keysBackToTheSameControlMoveNothing() {
            const form = createTemporaryObject(flickableForm, root)
            waitForItemPolished(form)
            const last = findChild(form, "last")
            last.forceActiveFocus(Qt.TabFocusReason)
            verify(form.contentY > 0)
            form.contentY = 0
            last.enabled = false
            last.enabled = true
            verify(last.activeFocus)
            compare(form.contentY, 0)
        }

        // Keys handed on by code after a click leave the page; Tab out to the header and
        // back to that control is a move of the keys, which brings it into view.
        function test_tabBackFromOutsideBringsTheControlIntoView() {
            const form = createTemporaryObject(headedForm, root)
            waitForItemPolished(form)
            const page = findChild(form, "page")
            mouseClick(findChild(form, "field-0"))
            const last = findChild(form, "field-7")
            last.forceActiveFocus()
            compare(page.contentY, 0)
            keyClick(Qt.Key_Tab)
            verify(findChild(form, "header").activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(last.activeFocus)
            verify(page.contentY > 0)
        }
    }
}

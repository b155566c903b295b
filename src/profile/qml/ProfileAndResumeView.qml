import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Pellora

// The profile and resume workspace: the profile form and the resume library side by side
// in one split the user can resize, both over the window's one profile view model, so what
// one pane changes the other shows at once. Narrower than 900 points, both panes accept
// smaller minimum widths. Where the two minimums and the grip are more than the width, the
// form gives up the difference: the resume pane keeps its minimum and stays inside the
// workspace.
Rectangle {
    id: workspace

    required property ProfileViewModel viewModel
    readonly property bool compact: width < 900
    readonly property int gripWidth: 5
    readonly property int resumeMinimumWidth: compact ? 260 : 380
    readonly property int formMinimumWidth: Math.max(0, Math.min(compact ? 400 : 520,
                                                              width - gripWidth - resumeMinimumWidth))

    objectName: "profile.workspace"
    color: Theme.bgBase

    SplitView {
        anchors.fill: parent
        orientation: Qt.Horizontal
        // A grip wider than the line it draws.
        handle: Item {
            id: grip
            readonly property bool active: T.SplitHandle.pressed || T.SplitHandle.hovered
            implicitWidth: workspace.gripWidth
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 1
                height: parent.height
                color: grip.active ? Theme.borderDefault : Theme.borderSubtle
            }
        }

        ProfileDetailView {
            objectName: "profile.formPane"
            viewModel: workspace.viewModel
            SplitView.minimumWidth: workspace.formMinimumWidth
            SplitView.fillWidth: true
        }
        Item {
            objectName: "profile.resumePane"
            SplitView.minimumWidth: workspace.resumeMinimumWidth
            ResumeView {
                anchors.fill: parent
                viewModel: workspace.viewModel
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Pellora

// The skeleton of a job while its first load runs: logo and title lines, then the actions
// bar and the first two sections.
Flickable {
    id: loading
    objectName: "job-detail.loading"
    contentHeight: blocks.implicitHeight + 24
    clip: true

    ColumnLayout {
        id: blocks
        x: 16
        width: loading.width - 32
        spacing: 16

        RowLayout {
            Layout.topMargin: 16
            spacing: 8
            SkeletonBlock { implicitWidth: 40; implicitHeight: 40; cornerRadius: 10 }
            ColumnLayout {
                spacing: 6
                SkeletonBlock { implicitWidth: 280; implicitHeight: 16 }
                SkeletonBlock { implicitWidth: 180; implicitHeight: 12 }
                SkeletonBlock { implicitWidth: 130; implicitHeight: 10 }
            }
        }
        SkeletonBlock { Layout.fillWidth: true; implicitHeight: 44; cornerRadius: 8 }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            SkeletonBlock { implicitWidth: 140; implicitHeight: 12 }
            SkeletonBlock { Layout.fillWidth: true; implicitHeight: 72; cornerRadius: 8 }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            SkeletonBlock { implicitWidth: 120; implicitHeight: 12 }
            SkeletonBlock { Layout.fillWidth: true; implicitHeight: 180; cornerRadius: 8 }
        }
    }
}

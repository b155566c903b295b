import QtQuick
import Pellora

// The jobs that matched the resume best, as the service ranked them, each expandable.
InsightCard {
    id: card

    required property var jobs

    objectName: "resume.insights.top-jobs"
    title: qsTr("Your Best Matches")
    icon: "star.fill"

    ListView {
        width: parent.width
        height: contentHeight
        interactive: false
        model: card.jobs
        spacing: 16
        delegate: Column {
            required property var rowData
            required property int index
            width: ListView.view.width
            spacing: 16
            ScoredJobRow {
                width: parent.width
                rowData: parent.rowData
            }
            Rectangle {
                visible: index < card.jobs.count - 1
                width: parent.width
                height: 1
                color: Theme.borderSubtle
            }
        }
    }
}

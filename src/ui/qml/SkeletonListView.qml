import QtQuick
import Pellora
import QtQuick.Layouts

// Placeholder rows of a loading list, stacked from the top with no spacing. Each row is a
// leading square, two text lines and a trailing part; the concrete lists give the sizes.
Item {
    id: list

    property int rows: 8
    // { leading: [w, h, r], first: [w, h, r], second: [w, h, r],
    //   trailing: [[w, h, r], ...] (one column, 6 apart, trailing-aligned),
    //   paddingH, paddingV, rowHeight (fixed, or 0 for natural) }
    property var metrics

    implicitWidth: 360
    implicitHeight: column.implicitHeight

    Accessible.role: Accessible.List
    Accessible.name: qsTr("Loading")

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top

        Repeater {
            model: Math.max(0, list.rows)

            Item {
                objectName: "skeletonRow"
                width: column.width
                implicitHeight: list.metrics.rowHeight > 0 ? list.metrics.rowHeight
                                                           : row.implicitHeight + 2 * list.metrics.paddingV
                height: implicitHeight

                RowLayout {
                    id: row
                    anchors.fill: parent
                    anchors.leftMargin: list.metrics.paddingH
                    anchors.rightMargin: list.metrics.paddingH
                    anchors.topMargin: list.metrics.paddingV
                    anchors.bottomMargin: list.metrics.paddingV
                    spacing: 8

                    SkeletonBlock {
                        implicitWidth: list.metrics.leading[0]
                        implicitHeight: list.metrics.leading[1]
                        cornerRadius: list.metrics.leading[2]
                    }
                    ColumnLayout {
                        spacing: 6
                        SkeletonBlock {
                            implicitWidth: list.metrics.first[0]
                            implicitHeight: list.metrics.first[1]
                            cornerRadius: list.metrics.first[2]
                        }
                        SkeletonBlock {
                            implicitWidth: list.metrics.second[0]
                            implicitHeight: list.metrics.second[1]
                            cornerRadius: list.metrics.second[2]
                        }
                    }
                    Item { Layout.fillWidth: true }
                    ColumnLayout {
                        spacing: 6
                        Repeater {
                            model: list.metrics.trailing
                            SkeletonBlock {
                                required property var modelData
                                Layout.alignment: Qt.AlignRight
                                implicitWidth: modelData[0]
                                implicitHeight: modelData[1]
                                cornerRadius: modelData[2]
                            }
                        }
                    }
                }
            }
        }
    }
}

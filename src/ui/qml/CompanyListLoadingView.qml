import QtQuick
import Pellora

// Placeholder rows in the shape of company rows.
SkeletonListView {
    metrics: ({
        leading: [30, 30, 7], first: [160, 11, 3], second: [110, 9, 3],
        trailing: [[52, 10, 3]], paddingH: 12, paddingV: 10, rowHeight: 0
    })
}

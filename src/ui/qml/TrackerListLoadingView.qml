import QtQuick
import Pellora

// Placeholder rows in the shape of tracker rows.
SkeletonListView {
    metrics: ({
        leading: [32, 32, 7], first: [180, 11, 3], second: [140, 9, 3],
        trailing: [[74, 10, 3]], paddingH: 12, paddingV: 10, rowHeight: 0
    })
}

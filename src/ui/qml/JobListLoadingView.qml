import QtQuick
import Pellora

// Placeholder rows in the shape of job rows (each exactly 56 high).
SkeletonListView {
    metrics: ({
        leading: [28, 28, 6], first: [190, 11, 3], second: [130, 9, 3],
        trailing: [[42, 9, 3], [34, 14, 7]], paddingH: 12, paddingV: 8, rowHeight: 56
    })
}

import QtQuick
import QtQuick.Controls.Basic

// The scrolling column of job rows over a feed model, shared by the job list and its
// scroll benchmark. Rows are recycled as they leave the cache buffer. At the top of the
// list the buffer reaches further down, so rows made in idle time after the list first
// shows its rows are ready for the first scroll steps; while scrolling off the top the
// buffer's far edge stays put until rows scrolled out of the top can be recycled for the
// rows coming in, so no frame makes new rows.
ListView {
    id: list

    // The job feed model: its rows, paging and the footer's spinner.
    required property var feed

    // How far beyond the viewport rows are kept made: while scrolling, and at the top.
    readonly property int scrollingCacheBuffer: 560
    readonly property int restingCacheBuffer: 1400
    // Every job row is this high.
    readonly property int rowHeight: 56

    // Whether the last row was in reach at the last check.
    property bool lastRowInReach: false

    // The last row coming into view (or into the rows kept made just below it) asks the
    // feed for its next page; the feed's guards decide whether one is fetched. Worked out
    // from the rows' fixed height: the rows made ahead at the top are not in view. A page
    // that failed is asked for again only when the last row comes into reach anew, so a
    // failing server is not asked over and over while the list rests at its end.
    function loadMoreIfAtEnd() {
        const lastRowTop = originY + (count - 1) * rowHeight
        const inReach = count > 0 && feed.hasMore && lastRowTop < contentY + height + scrollingCacheBuffer
        const cameIntoReach = inReach && !lastRowInReach
        lastRowInReach = inReach
        if (inReach && !feed.isLoadingMore && (cameIntoReach || !feed.nextPageFailed))
            feed.startLoadMore()
    }

    model: feed
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: true
    // The rows made ahead at rest are made only once the list has shown its rows for two
    // frames, at its start and again each time its rows are emptied to be filled anew (a
    // folder switch): the rows come in one frame and the first job's detail in the next, and
    // rows made ahead with them (rows taken back from the recycling pool are bound at once)
    // would hold both back, as they would a starting window's first frame while it is fading
    // in.
    property bool restingBufferAllowed: false
    property int framesShowingRows: 0
    cacheBuffer: restingBufferAllowed ? Math.max(scrollingCacheBuffer, restingCacheBuffer - Math.max(0, contentY - originY))
                                      : scrollingCacheBuffer
    Connections {
        target: list.Window.window
        enabled: !list.restingBufferAllowed && list.visible && list.count > 0
        function onFrameSwapped() {
            list.framesShowingRows += 1
            // On the turn after, not in the swap's handlers: the buffer's change makes the
            // rows at once, which would hold back the handlers after this one.
            if (list.framesShowingRows >= 2)
                Qt.callLater(list.allowRestingBuffer)
        }
    }
    function allowRestingBuffer() {
        // Not if a switch emptied the rows since it was asked for.
        if (framesShowingRows >= 2)
            restingBufferAllowed = true
    }
    function withdrawRestingBuffer() {
        restingBufferAllowed = false
        framesShowingRows = 0
    }
    // Told once the rows are gone, never while the model is changing: the buffer's change
    // lays the view out again, which must not read rows the model is about to replace.
    Connections {
        target: list.feed
        function onJobsAboutToBeReplaced() { list.notePlace() }
        function onJobsReplaced() {
            if (list.feed.count === 0)
                list.withdrawRestingBuffer()
            list.restorePlace()
        }
    }

    // A reload keeps the reader's place: the current row where it was on screen, or else the
    // row at the top of the view, as long as that job is still among the rows. Rows moved out
    // from above it would otherwise pull it up and out of view. A reader at the top of the
    // list stays at its top while the current row is still in view there: a job that came
    // back (an undone triage) or arrived above it shows, where holding the current row in
    // place scrolled the first rows out of sight. Worked out from the rows' fixed height.
    property var keptPlace: null
    function rowInView(row) {
        const top = originY + row * rowHeight
        return row >= 0 && row < count && top + rowHeight > contentY && top < contentY + height
    }
    function notePlace() {
        keptPlace = null
        if (count === 0)
            return
        const row = rowInView(currentIndex) ? currentIndex
                                            : Math.min(count - 1, Math.max(0, Math.floor((contentY - originY) / rowHeight)))
        keptPlace = { jobId: feed.jobAt(row).jobId, offset: originY + row * rowHeight - contentY,
                      atTop: contentY - originY < 1 }
    }
    function restorePlace() {
        const place = keptPlace
        keptPlace = null
        const row = place ? feed.rowOfJob(place.jobId) : -1
        if (row < 0)
            return
        forceLayout()
        if (place.atTop && (row + 1) * rowHeight <= height) {
            contentY = originY
            return
        }
        const bottom = originY + Math.max(0, contentHeight - height)
        contentY = Math.max(originY, Math.min(originY + row * rowHeight - place.offset, bottom))
    }
    ScrollBar.vertical: ScrollBar {}

    onContentYChanged: loadMoreIfAtEnd()
    onHeightChanged: loadMoreIfAtEnd()
    onCountChanged: loadMoreIfAtEnd()
    Connections {
        target: list.feed
        function onIndicatorsChanged() { list.loadMoreIfAtEnd() }
        function onPagingChanged() { list.loadMoreIfAtEnd() }
    }

    footer: Item {
        width: list.width
        height: list.feed.hasMore && list.feed.count > 0 ? 40 : 0
        BusyIndicator {
            anchors.centerIn: parent
            visible: parent.height > 0
            // Only while the next page loads: a spinner kept turning at the end of a list with
            // more to come would keep the window drawing every frame.
            running: visible && list.feed.isLoadingMore
            scale: 0.7
        }
    }
}

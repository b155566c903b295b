/*
 * Keeps base counts and recorded moves apart and derives the visible numbers from them afresh, so
 * adjustments do not pile up. An optimistic move goes from Unresolved to Confirmed, by an answer
 * or by age, and leaves the list once both its folders have had a server count; a revert takes it
 * out at once. States exist for the counted folders alone, and a state is Exact just when a base
 * is held for it. Code that adds or removes a move, or alters a base, must call
 * rebuildVisibleCounts afterwards.
 */
#include "sidebar/InboxFolderCounts.h"

#include <algorithm>

using SidebarSections::canonicalCountSection;
using SidebarSections::jobFolder;

// The keys inserted here are the fixed set of folders: the other methods test membership in
// m_states to ignore sections that have no count.
InboxFolderCounts::InboxFolderCounts()
{
    for (SidebarSection folder : SidebarSections::countedJobFolders())
        m_states.insert(folder, SidebarCountState::loading());
}

// Applying answers with CheckLater's state and BestMatch with NewJobs'; a section without a count,
// such as Profile, gives nullopt.
std::optional<SidebarCountState> InboxFolderCounts::state(SidebarSection section) const
{
    const auto found = m_states.constFind(canonicalCountSection(section));
    if (found == m_states.constEnd())
        return std::nullopt;
    return *found;
}

// Confirmed moves that still wait for their folders' counts are left out here, though
// movesInFlight includes them.
int InboxFolderCounts::unresolvedMoveCount() const
{
    return int(std::count_if(m_moves.cbegin(), m_moves.cend(),
                             [](const Move &m) { return m.disposition == MoveDisposition::Unresolved; }));
}

InboxFolderCounts::Sections InboxFolderCounts::touched(std::initializer_list<SidebarSection> sections)
{
    // Building the set explicitly selects the other overload; passing the list on would call this
    // one again.
    return touched(Sections(sections.begin(), sections.end()));
}

// Folding comes before the membership test, so BestMatch and NewJobs together yield one folder.
// The result holds this call's folders alone, while m_invalidatedSections accumulates them until
// applyServerCount clears each.
InboxFolderCounts::Sections InboxFolderCounts::touched(const Sections &sections)
{
    Sections out;
    for (SidebarSection section : sections) {
        const SidebarSection folder = canonicalCountSection(section);
        if (m_states.contains(folder))
            out.insert(folder);
    }
    m_invalidatedSections.unite(out);
    return out;
}

// Unlike applyServerCount, this takes a number even while an unresolved move touches the folder,
// and it neither marks moves as refreshed nor clears the invalidation.
void InboxFolderCounts::set(SidebarCountState state, SidebarSection section)
{
    const SidebarSection folder = canonicalCountSection(section);
    const auto current = m_states.find(folder);
    if (current == m_states.end())
        return;
    // A failed load never hides a known number.
    if (state.kind == SidebarCountState::Kind::Unavailable && current->isExact())
        return;
    *current = state;
    // Loading does replace a known number. The base has to go with it, or the next rebuild would
    // bring the old number back as Exact.
    if (!state.isExact()) {
        m_baseCounts.remove(folder);
        return;
    }
    m_baseCounts.insert(folder, state.value);
    // Recorded moves are replayed over the new base: setting NewJobs to 10 with one job on its way
    // out shows 9.
    rebuildVisibleCounts();
}

InboxFolderCounts::Sections InboxFolderCounts::invalidate(const Sections &sections)
{
    return touched(sections);
}

InboxFolderCounts::Sections InboxFolderCounts::move(const std::optional<QString> &operationID,
                                                    std::optional<qint64> jobId,
                                                    std::optional<JobUserStatus> source, bool sourceKnown,
                                                    std::optional<JobUserStatus> destination, bool isOptimistic,
                                                    double recordedAt)
{
    // Without the old status there is no telling which folder loses the job, so no number changes
    // and all four folders are marked for a new fetch.
    if (!sourceKnown)
        return touched({SidebarSection::NewJobs, SidebarSection::CheckLater, SidebarSection::Applied,
                        SidebarSection::NotInterested});
    const SidebarSection from = jobFolder(source);
    const SidebarSection to = jobFolder(destination);
    if (isOptimistic && jobId)
        return recordOptimisticMove(operationID, *jobId, from, to, recordedAt);
    if (!isOptimistic && jobId) {
        // Announced as done: whatever was recorded for the job is superseded.
        m_moves.removeIf([id = *jobId](const Move &m) { return m.jobId == id; });
        m_baseFolders.remove(*jobId);
    }
    // Reached by finished moves and by optimistic ones without a job id. The latter cannot be
    // recorded, since confirm and revert look moves up by job, so the bases change directly.
    return shiftBases(from, to);
}

InboxFolderCounts::Sections InboxFolderCounts::recordOptimisticMove(const std::optional<QString> &operationID,
                                                                    qint64 jobId, SidebarSection from,
                                                                    SidebarSection to, double recordedAt)
{
    // The same move may be announced twice. A known operation id is not recorded again, whatever
    // its disposition, but its folders are still returned for fetching.
    if (operationID) {
        const bool known = std::any_of(m_moves.cbegin(), m_moves.cend(),
                                       [&](const Move &m) { return m.operationID == operationID; });
        if (known)
            return touched({from, to});
    } else {
        // Without an id, only the job's newest unresolved move is compared. New to Later, Later to
        // New, New to Later is therefore three moves, while an immediate repeat of the last one
        // counts as a duplicate.
        for (auto it = m_moves.crbegin(); it != m_moves.crend(); ++it) {
            if (it->jobId != jobId || it->disposition != MoveDisposition::Unresolved)
                continue;
            if (it->source == from && it->destination == to)
                return touched({from, to});
            break;
        }
    }
    const bool jobHasMoves = std::any_of(m_moves.cbegin(), m_moves.cend(), [&](const Move &m) { return m.jobId == jobId; });
    // The folder before the job's first recorded move is where the replay starts. Later moves must
    // not overwrite it, or the earlier ones would no longer connect to the path.
    if (!jobHasMoves)
        m_baseFolders.insert(jobId, from);
    m_moves.append(Move{operationID, jobId, from, to, MoveDisposition::Unresolved, {}, recordedAt});
    rebuildVisibleCounts();
    return touched({from, to});
}

// Changes the bases with no record to revert. The rebuild runs even when both folders are equal,
// because move may just have removed recorded moves of the job.
InboxFolderCounts::Sections InboxFolderCounts::shiftBases(SidebarSection from, SidebarSection to)
{
    if (from != to) {
        adjustBase(from, -1);
        adjustBase(to, +1);
    }
    rebuildVisibleCounts();
    return touched({from, to});
}

QList<InboxFolderCounts::Move>::iterator
InboxFolderCounts::findUnresolvedMove(const std::optional<QString> &operationID, qint64 jobId,
                                      const std::function<bool(const Move &)> &matches)
{
    // An operation id names its move; without one, the job's first unresolved move that matches.
    return std::find_if(m_moves.begin(), m_moves.end(), [&](const Move &m) {
        if (m.jobId != jobId || m.disposition != MoveDisposition::Unresolved)
            return false;
        return operationID ? m.operationID == operationID : matches(m);
    });
}

InboxFolderCounts::Sections InboxFolderCounts::confirm(const std::optional<QString> &operationID,
                                                       std::optional<qint64> jobId,
                                                       std::optional<JobUserStatus> destination)
{
    if (!jobId)
        return {};
    const SidebarSection to = jobFolder(destination);
    // Without an operation id, a move to the confirmed destination is preferred, and failing that
    // the job's first unresolved move is taken. An id that finds nothing gets no such fallback: it
    // may belong to a move already settled by age.
    auto selected = findUnresolvedMove(operationID, *jobId, [to](const Move &m) { return m.destination == to; });
    if (selected == m_moves.end() && !operationID)
        selected = findUnresolvedMove(operationID, *jobId, [](const Move &) { return true; });
    if (selected == m_moves.end())
        return answerMoveSettledByAge(operationID, *jobId, true);
    // Counts stay as they are: a confirmed move adjusts its folders until they are fetched again.
    selected->disposition = MoveDisposition::Confirmed;
    return touched({selected->source, selected->destination});
}

InboxFolderCounts::Sections InboxFolderCounts::revert(const std::optional<QString> &operationID,
                                                      std::optional<qint64> jobId,
                                                      std::optional<JobUserStatus> restoredStatus)
{
    if (!jobId)
        return {};
    const SidebarSection back = jobFolder(restoredStatus);
    // Without an id the move must have started in the restored folder. There is no looser second
    // search as in confirm, so a refusal that matches no source changes nothing.
    auto selected = findUnresolvedMove(operationID, *jobId, [back](const Move &m) { return m.source == back; });
    if (selected == m_moves.end())
        return answerMoveSettledByAge(operationID, *jobId, false);
    // Copied because the erase destroys the element, while its job and folders are needed
    // afterwards.
    const Move removed = *selected;
    m_moves.erase(selected);
    forgetJobIfIdle(removed.jobId);
    rebuildVisibleCounts();
    return touched({removed.source, removed.destination});
}

// Takes a fetched number as the new base and retires the moves it covers. Say the bases are New 10
// and Later 3, with one confirmed move from New to Later, shown as 9 and 4. A count of 9 for New
// stops the move's -1 there, and Later stays 3 + 1 = 4. A count of 4 for Later then completes the
// move, which is dropped, and the bases alone show 9 and 4.
void InboxFolderCounts::applyServerCount(std::optional<qint64> count, SidebarSection section)
{
    const SidebarSection folder = canonicalCountSection(section);
    const auto current = m_states.find(folder);
    if (current == m_states.end())
        return;
    if (!count) {
        // A failed load leaves a known number in place and the folder still marked as invalidated.
        if (current->isExact())
            return;
        *current = SidebarCountState::unavailable();
        m_invalidatedSections.remove(folder);
        return;
    }
    // The number may or may not include a move that is still unanswered, so it is discarded whole.
    // The folder's invalidation, if set, stays, so the need for a fetch is not lost.
    const bool blocked = std::any_of(m_moves.cbegin(), m_moves.cend(), [folder](const Move &m) {
        return m.disposition == MoveDisposition::Unresolved && m.touches(folder);
    });
    if (blocked)
        return;
    m_baseCounts.insert(folder, *count);
    for (Move &m : m_moves) {
        if (m.disposition == MoveDisposition::Confirmed && m.touches(folder))
            m.refreshedSections.insert(folder);
    }
    // Must follow the marking above, which decides what is complete, and precede the rebuild,
    // which replays what is left.
    dropRefreshedMoves();
    m_invalidatedSections.remove(folder);
    rebuildVisibleCounts();
}

InboxFolderCounts::Sections InboxFolderCounts::settleExpiredMoves(double now)
{
    Sections out;
    for (Move &m : m_moves) {
        // The limit is inclusive: a move recorded at 40 settles at 100. Visible counts do not
        // change here; the move merely stops blocking server counts.
        if (m.disposition == MoveDisposition::Unresolved && now - m.recordedAt >= unresolvedMoveLifetimeSeconds) {
            m.disposition = MoveDisposition::Confirmed;
            m.settledByAge = true;
            out.unite(touched({m.source, m.destination}));
        }
    }
    return out;
}

void InboxFolderCounts::dropRefreshedMoves()
{
    QSet<qint64> jobs;
    m_moves.removeIf([this, &jobs](const Move &m) {
        // A move within one folder is complete after a single count, as source and destination are
        // the same.
        const bool done = m.disposition == MoveDisposition::Confirmed && m.refreshedSections.contains(m.source)
                          && m.refreshedSections.contains(m.destination);
        if (done) {
            jobs.insert(m.jobId);
            keepSettledMove(m);
        }
        return done;
    });
    // Done after the removal has finished, since forgetJobIfIdle searches m_moves for moves the
    // job still has.
    for (qint64 jobId : std::as_const(jobs))
        forgetJobIfIdle(jobId);
}

// The answer of a move settled by its age: the counts fetched since may predate the server's
// change (a late confirmation) or hold the move's adjustment for a change that never happened
// (a late refusal). A refusal takes back what still adjusts a folder; either way both folders
// are fetched again.
InboxFolderCounts::Sections InboxFolderCounts::answerMoveSettledByAge(const std::optional<QString> &operationID,
                                                                      qint64 jobId, bool confirmed)
{
    if (!operationID)
        return {};
    // The id is compared together with the job, and settledByAge keeps moves that were answered
    // normally out of the match.
    const auto named = [&](const Move &m) { return m.settledByAge && m.jobId == jobId && m.operationID == operationID; };
    if (const auto live = std::find_if(m_moves.begin(), m_moves.end(), named); live != m_moves.end()) {
        const Move answered = *live;
        if (confirmed) {
            live->settledByAge = false; // confirmed now: it adjusts until its folders are fetched
        } else {
            m_moves.erase(live);
            forgetJobIfIdle(answered.jobId);
            rebuildVisibleCounts();
        }
        return touched({answered.source, answered.destination});
    }
    const auto kept = std::find_if(m_settledMoves.begin(), m_settledMoves.end(), named);
    if (kept == m_settledMoves.end())
        return {};
    // These moves no longer adjust any folder, so there is nothing to take back. Erasing the entry
    // makes a second answer for the same operation return no folders.
    const Move answered = *kept;
    m_settledMoves.erase(kept);
    return touched({answered.source, answered.destination});
}

// Only a move settled by age can get a late answer, and that answer finds it by operation id, so
// others are not kept. Past keptSettledMoves the oldest entry goes, which bounds the list.
void InboxFolderCounts::keepSettledMove(const Move &move)
{
    if (!move.settledByAge || !move.operationID)
        return;
    m_settledMoves.append(move);
    if (m_settledMoves.size() > keptSettledMoves)
        m_settledMoves.removeFirst();
}

void InboxFolderCounts::forgetJobIfIdle(qint64 jobId)
{
    const bool hasMoves = std::any_of(m_moves.cbegin(), m_moves.cend(), [jobId](const Move &m) { return m.jobId == jobId; });
    if (!hasMoves)
        m_baseFolders.remove(jobId);
}

// A folder without a base is left alone, as a difference to an unknown number means nothing. The
// result stops at zero.
void InboxFolderCounts::adjustBase(SidebarSection folder, qint64 delta)
{
    const auto base = m_baseCounts.find(folder);
    if (base != m_baseCounts.end())
        *base = std::max<qint64>(0, *base + delta);
}

// Starts from the bases and walks the moves in recorded order, keeping each job's current folder
// in a local copy of m_baseFolders. Folders without a base keep their Loading or Unavailable state
// and are not adjusted.
void InboxFolderCounts::rebuildVisibleCounts()
{
    for (SidebarSection folder : SidebarSections::countedJobFolders()) {
        const auto base = m_baseCounts.constFind(folder);
        if (base != m_baseCounts.constEnd())
            m_states.insert(folder, SidebarCountState::exact(*base));
    }
    QHash<qint64, SidebarSection> path = m_baseFolders;
    for (const Move &m : std::as_const(m_moves)) {
        // If New to Later is reverted while the same job's Later to Applied remains, the path
        // still stands at New, so the second move adjusts neither folder.
        const auto at = path.find(m.jobId);
        if (at == path.end() || *at != m.source)
            continue; // does not continue the job's known path
        if (m.source != m.destination) {
            // The subscript adds no key: moves hold jobFolder results, which are all counted
            // folders seeded by the constructor.
            SidebarCountState &from = m_states[m.source];
            if (!m.refreshedSections.contains(m.source) && from.isExact())
                from = SidebarCountState::exact(std::max<qint64>(0, from.value - 1));
            SidebarCountState &to = m_states[m.destination];
            if (!m.refreshedSections.contains(m.destination) && to.isExact())
                to = SidebarCountState::exact(to.value + 1);
        }
        *at = m.destination;
    }
}

#pragma once

#include "jobs/JobUserStatus.h"
#include "sidebar/SidebarCountState.h"
#include "sidebar/SidebarSection.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The four inbox folder counts, reconciling the server's late counts with the user's
// triage moves still in flight. The last server count of each folder is a base; visible
// counts are the bases with the recorded moves replayed over them. A server count is not
// taken while an unresolved move touches its folder, and a confirmed move stops adjusting
// a folder once that folder's count was fetched again. Every section given is folded with
// canonicalCountSection; operations on other sections do nothing. Mutations return the
// folders the caller should fetch again (also kept in invalidatedSections).
//
// A plain value: no I/O, no clock. Times are passed in (monotonic seconds) so that an
// unresolved move that is never answered can be settled after a bounded age.
class InboxFolderCounts
{
public:
    using Sections = QSet<SidebarSection>;

    // An optimistic move neither confirmed nor reverted within this age is settled as
    // confirmed, so the next server counts of its folders are taken and then it is forgotten.
    // Its answer may still come: confirm and revert find it by its operation id and return its
    // folders, whose counts taken meanwhile may not hold the server's outcome.
    static constexpr double unresolvedMoveLifetimeSeconds = 60.0;
    // How many forgotten moves settled by age are still known to a late answer.
    static constexpr int keptSettledMoves = 32;

    InboxFolderCounts();

    const QHash<SidebarSection, SidebarCountState> &states() const { return m_states; }
    const Sections &invalidatedSections() const { return m_invalidatedSections; }
    std::optional<SidebarCountState> state(SidebarSection section) const;
    int movesInFlight() const { return int(m_moves.size()); }
    int unresolvedMoveCount() const;

    void set(SidebarCountState state, SidebarSection section);
    Sections invalidate(const Sections &sections);
    // `recordedAt` stamps a recorded optimistic move for settleExpiredMoves.
    Sections move(const std::optional<QString> &operationID, std::optional<qint64> jobId,
                  std::optional<JobUserStatus> source, bool sourceKnown, std::optional<JobUserStatus> destination,
                  bool isOptimistic, double recordedAt = 0);
    Sections confirm(const std::optional<QString> &operationID, std::optional<qint64> jobId,
                     std::optional<JobUserStatus> destination);
    Sections revert(const std::optional<QString> &operationID, std::optional<qint64> jobId,
                    std::optional<JobUserStatus> restoredStatus);
    // A number, or none when the load failed.
    void applyServerCount(std::optional<qint64> count, SidebarSection section);
    // Settles every unresolved move recorded at least unresolvedMoveLifetimeSeconds before
    // `now`; returns (and invalidates) their folders.
    Sections settleExpiredMoves(double now);

    bool operator==(const InboxFolderCounts &) const = default;

private:
    enum class MoveDisposition { Unresolved, Confirmed };
    struct Move
    {
        std::optional<QString> operationID;
        qint64 jobId = 0;
        SidebarSection source = SidebarSection::NewJobs;
        SidebarSection destination = SidebarSection::NewJobs;
        MoveDisposition disposition = MoveDisposition::Unresolved;
        Sections refreshedSections;
        double recordedAt = 0;
        // Settled by its age, not by an answer.
        bool settledByAge = false;

        bool touches(SidebarSection folder) const { return source == folder || destination == folder; }
        bool operator==(const Move &) const = default;
    };

    // The given sections folded to counted folders, added to invalidatedSections.
    Sections touched(std::initializer_list<SidebarSection> sections);
    Sections touched(const Sections &sections);
    Sections recordOptimisticMove(const std::optional<QString> &operationID, qint64 jobId, SidebarSection from,
                                  SidebarSection to, double recordedAt);
    Sections shiftBases(SidebarSection from, SidebarSection to);
    void forgetJobIfIdle(qint64 jobId);
    void adjustBase(SidebarSection folder, qint64 delta);
    Sections answerMoveSettledByAge(const std::optional<QString> &operationID, qint64 jobId, bool confirmed);
    void keepSettledMove(const Move &move);
    void dropRefreshedMoves();
    void rebuildVisibleCounts();

    QHash<SidebarSection, SidebarCountState> m_states;
    Sections m_invalidatedSections;
    QHash<SidebarSection, qint64> m_baseCounts;
    QHash<qint64, SidebarSection> m_baseFolders;
    QList<Move>::iterator findUnresolvedMove(const std::optional<QString> &operationID, qint64 jobId,
                                             const std::function<bool(const Move &)> &matches);

    QList<Move> m_moves;
    // Moves settled by age and forgotten once their folders were fetched again, oldest first.
    QList<Move> m_settledMoves;
};

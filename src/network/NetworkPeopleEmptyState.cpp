/*
 * Chooses the card's icon and words by the first condition that holds, then sets the two chips by
 * tests of their own.
 */
#include "network/NetworkPeopleEmptyState.h"

namespace NetworkPeopleEmptyState {

namespace {

Card words(const State &state)
{
    // First because an empty search answer tells nothing about the vault; the search also hides
    // both chips below.
    if (state.searchActive)
        return {QStringLiteral("magnifyingglass"), QStringLiteral("No people found"),
                QStringLiteral("Try a different name, company, or title.")};
    // Tested before the loaded flag, so a check that failed without ever loading reads as
    // unavailable and not as still running.
    if (state.importStatusFailed)
        return {QStringLiteral("exclamationmark.triangle"), QStringLiteral("LinkedIn status unavailable"),
                QStringLiteral("Pellora couldn't verify whether your private vault is active.")};
    if (!state.hasLoadedImportStatus)
        return {QStringLiteral("clock"), QStringLiteral("Checking network status"),
                QStringLiteral("Pellora is checking your private vault.")};
    if (state.hasImportedConnections)
        return {QStringLiteral("checkmark.seal"), QStringLiteral("Connections.csv is active"),
                QStringLiteral("Warm intro matches appear inside job details when Pellora finds an overlap.")};
    return {QStringLiteral("person.crop.circle.badge.plus"), QStringLiteral("No contacts imported yet"),
            QStringLiteral("Import your LinkedIn Connections.csv to unlock job-level matches.")};
}

} // namespace

Card card(const State &state)
{
    Card out = words(state);
    // The chips follow their own conditions, so both can show under one title.
    out.showsRetry = !state.searchActive && state.importStatusFailed;
    // With a failed check and connections held, the title is "LinkedIn status unavailable" and
    // both Retry and Review Jobs show.
    out.showsReviewJobs = !state.searchActive && state.hasImportedConnections;
    return out;
}

} // namespace NetworkPeopleEmptyState

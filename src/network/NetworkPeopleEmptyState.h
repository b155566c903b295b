#pragma once

#include <QString>

// What the people panel says when it lists nobody: a search found no one, the vault's
// status is unknown or still being checked, connections are held but none listed, or none
// were imported; and which of its two chips (Retry, Review Jobs) it offers.
namespace NetworkPeopleEmptyState {

struct State
{
    // The search text is not blank after trimming.
    bool searchActive = false;
    bool importStatusFailed = false;
    bool hasLoadedImportStatus = false;
    bool hasImportedConnections = false;
};

struct Card
{
    // A symbol name.
    QString icon;
    QString title;
    QString copy;
    bool showsRetry = false;
    bool showsReviewJobs = false;
    bool operator==(const Card &) const = default;
};

Card card(const State &state);

} // namespace NetworkPeopleEmptyState

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The description sentence that states a job's sponsorship status, the phrases the
// highlight looks for, and the status keywords it falls back to.
struct ResolvedSponsorshipEvidence
{
    std::optional<QString> displayEvidence; // a sentence of the description, as split
    QStringList matchCandidates;            // empty, or the one sentence above
    QStringList statusKeywords;             // empty only for none()

    static ResolvedSponsorshipEvidence none() { return {}; }

    bool operator==(const ResolvedSponsorshipEvidence &) const = default;
};

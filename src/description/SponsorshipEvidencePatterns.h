#pragma once

#include <QString>
#include <QStringList>

// The English sponsorship statements the evidence resolver recognises, composed once from
// named fragments. Exposed so their texts can be checked beside their examples.
namespace SponsorshipEvidencePatterns {

struct Composed
{
    QString positiveSponsorshipObject;
    QString sponsorshipNounPrefix;
    QString sponsorshipNoun;
    QString qualifiedSponsorshipNoun;
    QString qualifiedEmployerSponsorshipNoun;
    QString qualifiedSponsorshipProvision;
    QString employerProvidesSponsorship;
    QString qualifiedSponsorshipAvailability;
    QString sponsorToObject;
    QString needsVisa;

    QStringList positiveStatements;         // yes, in this order
    QStringList negativeStatements;         // no; they also override a broad positive
    QStringList elsewhereScopes;            // "for other teams", "not for this role"
    QStringList broadPositiveFallbacks;     // "will sponsor", "we sponsor"
    QStringList yesStatus;                  // status patterns of yes (and unknown)
    QStringList noStatus;                   // status patterns of no
};

// Built on first use, then read-only; safe from any thread.
const Composed &composed();

} // namespace SponsorshipEvidencePatterns

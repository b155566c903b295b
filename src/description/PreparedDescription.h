#pragma once

#include "description/SponsorshipHighlightLocator.h"

#include <QString>
#include <QStringList>

#include <optional>

// Where the sponsorship evidence was found in a page made ahead, for the evidence it was
// looked for. Text positions only: the lines it covers depend on the view's width, and are
// measured where the page is shown.
struct PreparedHighlight
{
    QStringList candidates;
    int documentLength = 0; // characters of the page's document, as a check that a view holds it
    std::optional<SponsorshipHighlightLocator::Match> match;

    bool operator==(const PreparedHighlight &) const = default;
};

// A description made ahead on a worker: what its view shows, and what it would otherwise
// work out from that page on the main thread when the job is shown.
struct PreparedDescription
{
    QString page;      // rendered and sanitised (`JobDescriptionDocument::renderedHTML`)
    QString plainText; // the page as a screen reader reads it
    std::optional<PreparedHighlight> highlight; // none when no evidence was known ahead

    bool operator==(const PreparedDescription &) const = default;
};

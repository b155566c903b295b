#include "state/ApplyConfirmationCoordinator.h"

#include "jobs/JobPosting.h"
#include "core/Clock.h"
#include "core/HtmlEntities.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

// What a prompt shows of its job, the description snippet among it.

namespace {

bool isCurrentListingDescription(const APIJobDetail &detail)
{
    if (detail.descriptionIsCurrentListingFallback)
        return true;
    return detail.descriptionProvenance
        && detail.descriptionProvenance->trimmed().toLower() == QStringLiteral("current_source_recovery");
}

// The text cut to its first `length` user-perceived characters followed by "...", or
// unchanged when it is no longer than that.
QString truncatedToGraphemes(const QString &text, int length)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype cut = text.size();
    while (finder.toNextBoundary() != -1) {
        ++count;
        if (count == length)
            cut = finder.position();
        if (count > length)
            return text.left(cut) + QStringLiteral("...");
    }
    return text;
}

} // namespace

std::optional<QString> ApplyConfirmationCoordinator::summarySnippet(const std::optional<QString> &rawDescription,
                                                                    bool isCurrentListingDescription)
{
    // A description that only restates the current listing says nothing of the job itself.
    if (!rawDescription || isCurrentListingDescription)
        return std::nullopt;
    if (rawDescription->trimmed().isEmpty())
        return std::nullopt;
    // Decoding before the tag rule turns escaped tags ("&lt;b&gt;") into real ones, so
    // they go too.
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    QString text = decodePelloraHTMLEntities(*rawDescription);
    text.replace(tag, QStringLiteral(" "));
    text = decodePelloraHTMLEntities(text).simplified();
    if (text.isEmpty())
        return std::nullopt;
    return truncatedToGraphemes(text, summarySnippetLength);
}

ApplyConfirmationCoordinator::Prompt ApplyConfirmationCoordinator::prompt(const JobPosting &job,
                                                                          const std::optional<APIJobDetail> &detail) const
{
    Prompt p;
    p.id = job.id();
    p.jobId = job.id();
    p.jobTitle = job.title();
    p.companyName = job.companyName();
    p.companyLogoURL = job.companyLogoURL();
    p.location = job.location();
    p.timeAgo = job.dateActivityText(clock().now());
    p.matchScore = job.matchScore();
    p.jobFunctionLabel = JobFunctions::displayName(job.jobFunction());
    if (detail) {
        const std::optional<QString> raw = detail->descriptionHtml ? detail->descriptionHtml : detail->description;
        p.summarySnippet = summarySnippet(raw, isCurrentListingDescription(*detail));
    }
    return p;
}

void ApplyConfirmationCoordinator::raisePrompt(const JobPosting &job, const std::optional<APIJobDetail> &detail)
{
    // The record names the status change asked about, so the same change is never asked
    // about again, even once this prompt is dismissed.
    recordNudged(job.id(), job.statusUpdatedAt());
    enqueuePrompt(prompt(job, detail));
}

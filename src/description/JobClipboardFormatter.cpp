/*
 * Builds the copied posting as a list of labelled lines joined by line feeds, then adds the
 * description block after one blank line. The helpers return an absent or empty value where there
 * is nothing to say, and fullPosting then leaves out that optional line rather than print a bare
 * label.
 */
#include "description/JobClipboardFormatter.h"

#include "description/DescriptionText.h"
#include "jobs/JobPosting.h"

#include <QStringList>

namespace JobClipboardFormatter {

namespace {

std::optional<QString> salaryText(const JobPosting &job)
{
    auto text = JobPosting::Formatters::formatSalaryRange(job.structuredSalaryMin(), job.structuredSalaryMax(),
                                                          job.structuredSalaryCurrency(),
                                                          job.structuredSalaryPeriod());
    // The structured fields win; the salary range is tried only when they format to nothing.
    if (!text)
        text = JobPosting::Formatters::formatSalaryRange(job.salaryRange(), std::nullopt);
    return text;
}

std::optional<QString> sponsorshipLine(const JobPosting &job)
{
    if (job.sponsorshipStatus() == SponsorshipStatus::Yes)
        return u"Visa Sponsorship: Sponsors visas"_qs;
    if (job.sponsorshipStatus() == SponsorshipStatus::No)
        return u"Visa Sponsorship: Does not sponsor visas"_qs;
    // A status other than Yes or No adds no line, even when sponsorship is asked for.
    return std::nullopt;
}

QString trimmedOrEmpty(const std::optional<QString> &text)
{
    return text ? DescriptionText::trimWhitespace(*text) : QString();
}

} // namespace

QString fullPosting(const JobPosting &job, const std::optional<QString> &descriptionPlainText,
                    bool includeSponsorship, const std::optional<QString> &descriptionProvenanceLabel)
{
    QStringList lines{u"Job Title: "_qs + job.title(), u"Company: "_qs + job.companyName()};
    // The raw location decides whether the line appears; displayLocation supplies its text.
    if (!trimmedOrEmpty(job.location()).isEmpty())
        lines.append(u"Location: "_qs + job.displayLocation());
    if (const auto salary = salaryText(job))
        lines.append(u"Salary: "_qs + *salary);
    if (includeSponsorship) {
        if (const auto line = sponsorshipLine(job))
            lines.append(*line);
    }
    if (!job.jobUrl().isEmpty())
        lines.append(u"Link: "_qs + job.jobUrl());
    QString text = lines.join(u'\n');
    const QString description = trimmedOrEmpty(descriptionPlainText);
    // Returning here also drops the provenance label, which is not copied without a description.
    if (description.isEmpty())
        return text;
    text += u"\n\nJob Description:"_qs;
    const QString label = trimmedOrEmpty(descriptionProvenanceLabel);
    if (!label.isEmpty())
        text += u'\n' + label;
    return text + u'\n' + description;
}

} // namespace JobClipboardFormatter

#pragma once

#include <QString>

#include <optional>

class JobPosting;

// The labelled plain-text posting the detail pane copies for pasting into an AI chat.
namespace JobClipboardFormatter {

// Title and company always; location, salary, sponsorship (only when asked) and the link
// when known; then the description block with its provenance caption. No trailing line feed.
QString fullPosting(const JobPosting &job, const std::optional<QString> &descriptionPlainText,
                    bool includeSponsorship, const std::optional<QString> &descriptionProvenanceLabel);

} // namespace JobClipboardFormatter

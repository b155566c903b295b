/*
 * Turns a resolved row into an editable choice, whose disposition decides whether it is written.
 */
#include "companies/BulkCompanyReviewItem.h"

#include "companies/BulkCompanyResolutionPolicy.h"

BulkCompanyReviewItem::BulkCompanyReviewItem(const BulkCompanyResolutionResult &result)
    : id(result.inputIndex)
    , result(result)
    , editedName(result.input)
{
    // Only an exact match becomes a favourite directly. A corrected one starts as a suggestion,
    // which willCommit() does not count. Either kind without a company falls through to a request
    // for the name as pasted.
    if (result.kind == CompanySearchResolutionKind::Exact && result.company)
        disposition = BulkCompanyReviewDisposition::favorite(*result.company);
    else if (result.kind == CompanySearchResolutionKind::Corrected && result.company)
        disposition = BulkCompanyReviewDisposition::suggestion(*result.company);
    else
        disposition = BulkCompanyReviewDisposition::request(result.input);
}

bool BulkCompanyReviewItem::willCommit() const
{
    return disposition.kind == BulkCompanyReviewDisposition::Kind::Favorite
        || disposition.kind == BulkCompanyReviewDisposition::Kind::Request;
}

bool BulkCompanyReviewItem::hasValidEditedName() const
{
    return !BulkCompanyResolutionPolicy::trimmedBlanks(editedName).isEmpty();
}

void BulkCompanyReviewItem::editName(const QString &text)
{
    editedName = text;
    requestEditedName();
}

void BulkCompanyReviewItem::requestEditedName()
{
    // The disposition gets the trimmed name while editedName keeps the typed text. Blank text
    // removes the row, and typing a name again brings it back as a request.
    const QString trimmed = BulkCompanyResolutionPolicy::trimmedBlanks(editedName);
    disposition = trimmed.isEmpty() ? BulkCompanyReviewDisposition::removed() : BulkCompanyReviewDisposition::request(trimmed);
}

#pragma once

#include "companies/BulkCompanyResolutionResult.h"

#include <QString>

#include <optional>

// What confirming the bulk review does with one row.
struct BulkCompanyReviewDisposition
{
    enum class Kind { Favorite, Request, Suggestion, Removed };

    Kind kind = Kind::Removed;
    std::optional<BulkCompanyIdentity> company; // favourite and suggestion
    QString requestName;                        // request

    static BulkCompanyReviewDisposition favorite(BulkCompanyIdentity company) { return {Kind::Favorite, std::move(company), {}}; }
    static BulkCompanyReviewDisposition request(QString name) { return {Kind::Request, std::nullopt, std::move(name)}; }
    static BulkCompanyReviewDisposition suggestion(BulkCompanyIdentity company) { return {Kind::Suggestion, std::move(company), {}}; }
    static BulkCompanyReviewDisposition removed() { return {}; }

    std::optional<BulkCompanyIdentity> favoriteIdentity() const { return kind == Kind::Favorite ? company : std::nullopt; }

    bool operator==(const BulkCompanyReviewDisposition &) const = default;
};

// One row of the bulk review: the server's reading, kept as sent, and the user's choice.
struct BulkCompanyReviewItem
{
    qint64 id = 0;
    BulkCompanyResolutionResult result;
    BulkCompanyReviewDisposition disposition;
    QString editedName;

    explicit BulkCompanyReviewItem(const BulkCompanyResolutionResult &result);

    bool willCommit() const;
    bool hasValidEditedName() const;
    // Typing replaces any choice: a name is requested, an empty field drops the row.
    void editName(const QString &text);
    void requestEditedName();

    bool operator==(const BulkCompanyReviewItem &) const = default;
};

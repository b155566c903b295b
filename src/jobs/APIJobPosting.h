#pragma once

#include "jobs/APIJobFields.h"
#include "jobs/SalaryRange.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// A listing card of the job feed and of search-focus pages, as the server sends it: the
// shared job fields plus the company's own fields and the salary range.
struct APIJobPosting : APIJobFields
{
    QString externalId;
    QString companyName; // "Unknown company" when not sent; entities decoded
    qint64 companyId = 0;
    std::optional<QString> companyDomain;
    std::optional<QString> companyLogoUrl;
    QString jobUrl;
    std::optional<bool> isPmRole; // only the exact key "isPM"
    std::optional<bool> isNew;
    std::optional<bool> autoApplySupported;
    std::optional<SalaryRange> salaryRange;

    static std::optional<APIJobPosting> fromJson(const QJsonObject &object);
};

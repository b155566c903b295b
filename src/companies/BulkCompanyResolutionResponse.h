#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The server's reading of a pasted list of company names: one result per name, kept as
// sent for the review screen.
struct BulkCompanyResolutionResponse
{
    bool success{};
    QJsonArray results{};
    qint64 count{};
    bool writesPerformed{};

    static std::optional<BulkCompanyResolutionResponse> fromJson(const QJsonObject &object);
};

#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The company block of a listing card or a full job. Jobs read it leniently: a block
// that fails leaves the job without one and the job intact. Its name is kept as sent.
struct APIJobDetailCompany
{
    qint64 id = 0;
    QString name;
    std::optional<QString> domain;
    std::optional<QString> logoUrl;
    std::optional<QString> atsType;
    std::optional<QString> companyStage;
    std::optional<QString> fundingStage;
    std::optional<QString> fundingSeries;
    std::optional<double> valuationMillions;
    std::optional<QString> lastFinancingDate;
    std::optional<QString> companyDescription; // sent as "description"
    std::optional<QString> ycBatch;

    static std::optional<APIJobDetailCompany> fromJson(const QJsonObject &object);
};

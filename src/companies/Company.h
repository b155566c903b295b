#pragma once

#include "companies/APICompany.h"

#include <QString>
#include <QUrl>

#include <optional>

// The compact app-side company of the job data model, built from a company wire record
// with fixed defaults for what the server leaves out. Identified by `id`; equality and
// hashing use every field.
struct Company
{
    qint64 id = 0;
    QString name;
    QString domain; // given, or derived from the name
    QString atsType;
    qint64 tier = 0;
    bool isActive = true;
    std::optional<QString> fundingSeries;
    std::optional<QString> fundingStage;
    std::optional<double> valuationMillions;
    std::optional<QString> companyStage;

    explicit Company(const APICompany &wire);

    // The favicon of `domain`.
    std::optional<QUrl> logoURL() const;

    bool operator==(const Company &) const = default;
};

size_t qHash(const Company &company, size_t seed = 0);

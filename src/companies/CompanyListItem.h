#pragma once

#include "companies/APICompany.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <optional>

struct BulkCompanyIdentity;

// The company of lists, search, favourites, the detail pane and onboarding. Immutable but
// for the two favourite flags; equality and hashing cover every field.
struct CompanyListItem
{
    qint64 id = 0;
    QString name;
    std::optional<QString> domain;
    std::optional<QString> atsType;
    qint64 tier = 0;
    bool isActive = true;
    qint64 pmJobCount = 0;
    qint64 totalJobCount = 0;
    qint64 mbaInternships = 0;
    QMap<QString, qint64> functionCounts;
    QString industry = QStringLiteral("other");
    QStringList aliases;
    bool isFavorite = false;
    bool isFavoriteKnown = false;
    std::optional<QString> fallbackLogoUrl;
    std::optional<QString> fundingSeries;
    std::optional<QString> fundingStage;
    std::optional<double> valuationMillions;
    std::optional<QString> ycBatch;

    // Fields the server record leaves out come from `preserving` (the record already held
    // for the same company), else from the defaults.
    explicit CompanyListItem(const APICompany &wire, const std::optional<CompanyListItem> &preserving = std::nullopt);
    explicit CompanyListItem(const BulkCompanyIdentity &resolved);

    QString normalizedName() const;
    QString normalizedDomain() const;
    std::optional<QUrl> logoURL() const;
    std::optional<QUrl> fallbackLogoURL() const;
    std::optional<QString> fundingBadgeText() const;

    // The row as QML reads it.
    QVariantMap toVariantMap() const;

    static QString normalize(const QString &text);
    static QString guessedDomain(const QString &name);
    static QStringList aliasesFor(const QString &name, const QString &domain);

    bool operator==(const CompanyListItem &) const = default;

private:
    CompanyListItem() = default;
    std::optional<QUrl> generatedFaviconURL() const;
    bool hasUsableServerLogo() const;
};

size_t qHash(const CompanyListItem &item, size_t seed = 0);

#pragma once

#include <QString>
#include <QUuid>
#include <QVariantMap>

// A request-a-company sheet waiting to be shown: its own identity and the name the sheet
// opens with. Each draft is a new presentation, even for a name asked for before.
struct CompanyRequestDraft
{
    QUuid id;
    QString initialCompanyName;

    static CompanyRequestDraft make(const QString &initialCompanyName)
    {
        return {QUuid::createUuid(), initialCompanyName};
    }

    QVariantMap toVariantMap() const
    {
        return {{QStringLiteral("id"), id.toString(QUuid::WithoutBraces)},
                {QStringLiteral("initialCompanyName"), initialCompanyName}};
    }

    bool operator==(const CompanyRequestDraft &) const = default;
};

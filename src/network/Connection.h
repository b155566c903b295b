#pragma once

#include "network/APIConnection.h"
#include "network/EngagementStatus.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

// A person the user knows at a job's company, as lists and the outreach actions hold it.
// `id` keys the rows; `sourceTable` and `contactId` name the person to the outreach service.
struct Connection
{
    // The wire source table (or "unknown"), "-", the wire id: "contacts-42".
    QString id;
    qint64 contactId = 0;
    QString name;
    std::optional<QString> title;
    // The current company when sent (even empty), else the company.
    std::optional<QString> company;
    std::optional<QString> linkedinUrl;
    std::optional<QString> email;
    EngagementStatus engagementStatus = EngagementStatus::NeverContacted;
    qint64 relevanceScore = 50;
    std::optional<QString> relationshipType;
    // "contacts" when the server named none (while `id` then begins with "unknown").
    QString sourceTable;
    std::optional<QString> connectedOn;

    static Connection fromWire(const APIConnection &wire);

    // "Connected Mar 2021" from the "yyyy-MM-dd" day `connectedOn` begins with; none when it
    // is absent, empty or begins with no such day.
    std::optional<QString> connectedDisplay() const;

    bool operator==(const Connection &) const = default;
};

size_t qHash(const Connection &connection, size_t seed = 0);

#pragma once

#include <QString>

// One labelled line of a contact's brief ("Role", "Staff engineer at a fintech.").
struct ConnectionInfoSummaryItem
{
    QString label;
    QString body;

    // Label, colon, body: two items with equal texts are the same item.
    QString id() const { return label + u':' + body; }
    bool operator==(const ConnectionInfoSummaryItem &) const = default;
};

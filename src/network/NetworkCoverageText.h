#pragma once

#include "network/NetworkCoverageResponse.h"

#include <QList>
#include <QString>
#include <QStringList>

// The words of the network screen's coverage card: its headline sentence, chosen by fixed
// rules, and the companies where the user knows people. Numbers are plain decimal digits,
// and "people", "days" and "companies" stay plural for a count of 1, as the service words
// them.
namespace NetworkCoverageText {

// One headline: `first` and `last` read in the secondary colour around `middle` in the
// accent; the caption line (absent under one rule) is `captionLead` in the secondary
// colour followed by `caption` in the muted one.
struct Headline
{
    QString first;
    QString middle;
    QString last;
    QString captionLead;
    QString caption;

    bool hasCaption() const { return !captionLead.isEmpty() || !caption.isEmpty(); }
    bool operator==(const Headline &) const = default;
};

// The card shows only for an active import with connections.
bool showsCard(const std::optional<NetworkCoverageResponse> &coverage);

// A role-family key ("ENGINEERING" is "Engineering"); an unknown key as sent with its first
// character upper-cased ("devRel" is "DevRel").
QString functionLabel(const QString &key);
// The first three keys: "Product", "Product & Design", "Data, Sales & Legal".
QString functionsLabel(const QStringList &keys);

Headline headline(const NetworkCoverageResponse &coverage);

// The first six of the targeted companies for the "active" audience when there are any,
// else of the network's top companies; in the server's order.
QList<NetworkCoverageResponse::Company> warmIntroRows(const NetworkCoverageResponse &coverage);
// "1 person", "12 people · Engineering · Product" (the first two functions).
QString warmIntroDetail(const NetworkCoverageResponse::Company &company);
// "3 recent"; empty for none.
QString recentBadge(const NetworkCoverageResponse::Company &company);

} // namespace NetworkCoverageText

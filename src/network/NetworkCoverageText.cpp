/*
 * Turns a coverage reply into the card's texts and rows. `showsCard` decides whether there is
 * anything to show; `headline` and `warmIntroRows` then each choose between figures on targeted
 * companies and broader ones, and the label helpers turn function keys into words. Nothing is kept
 * between calls.
 */
#include "network/NetworkCoverageText.h"

#include "jobs/JobFunction.h"

namespace NetworkCoverageText {

namespace {

constexpr qsizetype maximumRows = 6;

QString number(qint64 value) { return QString::number(value); }

// Also checks that `companies` is present, which is what lets callers dereference it right after
// this test. A missing audience compares unequal and gives false.
bool isActiveAudience(const NetworkCoverageResponse &coverage)
{
    return coverage.audience == QStringLiteral("active") && coverage.companies.has_value();
}

} // namespace

bool showsCard(const std::optional<NetworkCoverageResponse> &coverage)
{
    return coverage && coverage->hasConnections();
}

// Known keys are looked up in lower case, so letter case does not matter. An unknown key keeps its
// spelling apart from a capital first letter: "fooBar" becomes "FooBar".
QString functionLabel(const QString &key)
{
    if (const auto known = JobFunctions::fromRawValue(key.toLower()))
        return JobFunctions::displayName(*known);
    if (key.isEmpty())
        return key;
    return key.left(1).toUpper() + key.mid(1);
}

// Uses the first three keys at most. Labels A, B and C give "A, B & C", two give "A & B", and one
// stands alone.
QString functionsLabel(const QStringList &keys)
{
    QStringList labels;
    for (const QString &key : keys.mid(0, 3))
        labels.append(functionLabel(key));
    // `value(0)` yields an empty string for an empty list, where indexing would be out of range;
    // `headline` relies on that empty label to skip its function wordings.
    if (labels.size() < 2)
        return labels.value(0);
    const QString last = labels.takeLast();
    return labels.join(QStringLiteral(", ")) + QStringLiteral(" & ") + last;
}

// The cases run from the most specific to the most general and the first match wins, so their
// order decides the text. The last one has no condition, so there is a headline for every
// coverage.
Headline headline(const NetworkCoverageResponse &coverage)
{
    const QString label = functionsLabel(coverage.targetFunctions);
    const NetworkCoverageResponse::Functions &functions = coverage.functions;
    // With 3 known of 10 this reads "You know people at 3 of 10 companies you're targeting"; with
    // none known it falls through, so "0 of 10" is not shown.
    if (isActiveAudience(coverage) && coverage.companies->known > 0) {
        return {QStringLiteral("You know people at "),
                number(coverage.companies->known) + QStringLiteral(" of ") + number(coverage.companies->total),
                QStringLiteral(" companies you're targeting"), QString(),
                QStringLiteral("Warm intros are already in your network.")};
    }
    if (coverage.targetSpecified && functions.recentInTargetCount > 0 && !label.isEmpty()) {
        return {QStringLiteral("In the last ") + number(coverage.recentDays) + QStringLiteral(" days you connected with "),
                number(functions.recentInTargetCount), QStringLiteral(" people in ") + label,
                number(functions.inTargetCount),
                QStringLiteral(" people in your target functions across your whole network.")};
    }
    // Reached also when targets were specified but nobody in them is recent; the whole-network
    // count then takes the lead.
    if (functions.inTargetCount > 0 && !label.isEmpty())
        return {QStringLiteral("You know "), number(functions.inTargetCount), QStringLiteral(" people in ") + label, {}, {}};
    return {QStringLiteral("You know "), number(coverage.totalConnections), QStringLiteral(" people across your network"),
            QString(), QStringLiteral("Open any job to see who you know at that company.")};
}

QList<NetworkCoverageResponse::Company> warmIntroRows(const NetworkCoverageResponse &coverage)
{
    // An empty targeted list falls back to the network's top companies. `known` plays no part
    // here, so the rows and the headline may draw on different figures.
    if (isActiveAudience(coverage) && !coverage.companies->top.isEmpty())
        return coverage.companies->top.mid(0, maximumRows);
    return coverage.topNetworkCompanies.mid(0, maximumRows);
}

// A count of 5 with labels Foo and Bar gives "5 people · Foo · Bar". Only the first two keys are
// considered, and an empty one adds no separator.
QString warmIntroDetail(const NetworkCoverageResponse::Company &company)
{
    QString detail = number(company.count) + (company.count == 1 ? QStringLiteral(" person") : QStringLiteral(" people"));
    for (const QString &key : company.topFunctions.mid(0, 2)) {
        if (const QString label = functionLabel(key); !label.isEmpty())
            detail += QStringLiteral(" · ") + label;
    }
    return detail;
}

// An empty string stands for no badge, so a count of zero is not written out.
QString recentBadge(const NetworkCoverageResponse::Company &company)
{
    return company.recentCount > 0 ? number(company.recentCount) + QStringLiteral(" recent") : QString();
}

} // namespace NetworkCoverageText

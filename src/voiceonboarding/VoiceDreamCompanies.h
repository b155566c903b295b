#pragma once

#include "companies/CompanyListItem.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <optional>

class APIClient;
class AppState;

// The dream companies of an approved voice call turned into followed companies: the first
// six names searched one after another, the best match of each taken, and each match
// favourited once and added to the onboarding's selection.
namespace VoiceDreamCompanies {

constexpr int maxResolvedNames = 6;
constexpr int searchLimit = 6;

// The first candidate named like the (corrected) spoken name, else the service's first.
std::optional<CompanyListItem> bestCompanyMatch(const QString &name, const QList<CompanyListItem> &candidates);

QCoro::Task<> seedResolved(APIClient &api, AppState &store, QStringList names);

} // namespace VoiceDreamCompanies

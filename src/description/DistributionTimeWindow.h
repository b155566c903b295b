#pragma once

#include "description/CompanyDistribution.h"

#include <QString>
#include <QStringView>

#include <optional>

// Which of a company's three counts the distribution chart shows. Chosen on the client
// only: switching the window never asks the service again.
enum class DistributionTimeWindow { Last24h, Last7d, AllTime };

namespace DistributionTimeWindows {

QString rawValue(DistributionTimeWindow window);         // "last24h", "last7d", "allTime"
std::optional<DistributionTimeWindow> fromRawValue(QStringView raw);
QString displayName(DistributionTimeWindow window);      // "24h", "7d", "All"
qint64 count(const CompanyDistribution &company, DistributionTimeWindow window);

} // namespace DistributionTimeWindows

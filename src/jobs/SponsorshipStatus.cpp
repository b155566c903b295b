/*
 * Converts sponsorship values to and from the server string, gives each its label, and supplies
 * the JSON decoder, which passes strings on to fromRawValue.
 */
#include "jobs/SponsorshipStatus.h"

namespace SponsorshipStatuses {

QString rawValue(SponsorshipStatus status)
{
    switch (status) {
    case SponsorshipStatus::Yes: return QStringLiteral("yes");
    case SponsorshipStatus::No: return QStringLiteral("no");
    case SponsorshipStatus::Unknown: return QStringLiteral("unknown");
    }
    Q_UNREACHABLE();
    return QString();
}

std::optional<SponsorshipStatus> fromRawValue(QStringView raw)
{
    // Reuses rawValue for the comparison, so both directions share one spelling. The match is
    // exact: "yes" gives Yes, "Yes" gives nothing. A new status must join this list, or its string
    // won't decode.
    for (auto status : {SponsorshipStatus::Yes, SponsorshipStatus::No, SponsorshipStatus::Unknown}) {
        if (raw == rawValue(status))
            return status;
    }
    return std::nullopt;
}

QString displayName(SponsorshipStatus status)
{
    switch (status) {
    case SponsorshipStatus::Yes: return QStringLiteral("Sponsors");
    case SponsorshipStatus::No: return QStringLiteral("No sponsorship");
    case SponsorshipStatus::Unknown: return QStringLiteral("Not mentioned");
    }
    Q_UNREACHABLE();
    return QString();
}

} // namespace SponsorshipStatuses

template<>
std::optional<SponsorshipStatus> Json::fromValue<SponsorshipStatus>(const QJsonValue &value)
{
    // Null, numbers and booleans end here, so none of them turns into Unknown.
    if (!value.isString())
        return std::nullopt;
    return SponsorshipStatuses::fromRawValue(value.toString());
}

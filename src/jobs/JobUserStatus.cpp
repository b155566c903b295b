/*
 * Translates a job's user status between its enum, the server string and the label shown. The raw
 * pair, rawValue and fromRawValue, keeps all four cases apart, while decode and encode build on it
 * for JSON and fold the legacy Applying into CheckLater in both directions. The Json::fromValue
 * specialisation goes through decode, so it yields the folded status too.
 */
#include "jobs/JobUserStatus.h"

namespace JobUserStatuses {

QString rawValue(JobUserStatus status)
{
    switch (status) {
    case JobUserStatus::Applying: return QStringLiteral("applying");
    case JobUserStatus::AppliedConfirmed: return QStringLiteral("applied_confirmed");
    case JobUserStatus::CheckLater: return QStringLiteral("check_later");
    case JobUserStatus::NotInterested: return QStringLiteral("not_interested");
    }
    Q_UNREACHABLE();
    return QString();
}

std::optional<JobUserStatus> fromRawValue(QStringView raw)
{
    // Searches through rawValue so that each string is spelled once; a new case must join this
    // list as well, or its string will not be read back.
    for (auto status : {JobUserStatus::Applying, JobUserStatus::AppliedConfirmed, JobUserStatus::CheckLater,
                        JobUserStatus::NotInterested}) {
        if (raw == rawValue(status))
            return status;
    }
    return std::nullopt;
}

QString displayName(JobUserStatus status)
{
    switch (status) {
    case JobUserStatus::Applying:
    case JobUserStatus::CheckLater: return QStringLiteral("Check later");
    case JobUserStatus::AppliedConfirmed: return QStringLiteral("Applied");
    case JobUserStatus::NotInterested: return QStringLiteral("Not interested");
    }
    Q_UNREACHABLE();
    return QString();
}

Result<JobUserStatus, Json::DecodeError> decode(const QJsonValue &value)
{
    if (!value.isString())
        return Json::DecodeError{QStringLiteral("Expected a job user status string.")};
    const QString raw = value.toString();
    const auto status = fromRawValue(raw);
    if (!status)
        return Json::DecodeError{QStringLiteral("Unknown job user status: ") + raw};
    // A value sent as "applying" leaves here as CheckLater, so encoding it again gives
    // "check_later".
    return *status == JobUserStatus::Applying ? JobUserStatus::CheckLater : *status;
}

QJsonValue encode(JobUserStatus status)
{
    return rawValue(status == JobUserStatus::Applying ? JobUserStatus::CheckLater : status);
}

} // namespace JobUserStatuses

template<>
std::optional<JobUserStatus> Json::fromValue<JobUserStatus>(const QJsonValue &value)
{
    const auto decoded = JobUserStatuses::decode(value);
    // The error text is dropped here; a caller that wants to report it has to use decode.
    if (!decoded)
        return std::nullopt;
    return decoded.value();
}

/*
 * One table ties each stage to its word, title and icon, and is searched by enum value or by word.
 * rawValue and fromRawValue keep InProgress and Backlog apart; decode, apiValue and encode pass
 * through normalized, which merges them into Backlog.
 */
#include "tracker/TrackerStageFilter.h"

namespace TrackerStageFilters {

namespace {

struct StageRow
{
    TrackerStageFilter stage;
    const char *raw;
    const char *title;
    const char *icon;
};

// The rows must stand in the order of the enum, because rowOf uses the enum value as an index:
// Applied is 3 and picks the fourth row. A new stage needs its row at the same position.
constexpr StageRow stageRows[] = {
    {TrackerStageFilter::All, "all", "All", "tray.full"},
    {TrackerStageFilter::Backlog, "backlog", "Backlog", "clock"},
    {TrackerStageFilter::InProgress, "in_progress", "Backlog", "clock"},
    {TrackerStageFilter::Applied, "applied", "Applied", "checkmark.circle"},
    {TrackerStageFilter::Offers, "offers", "Offers", "star.circle"},
    {TrackerStageFilter::Discarded, "discarded", "Discarded", "xmark.circle"},
};

const StageRow &rowOf(TrackerStageFilter stage)
{
    return stageRows[int(stage)];
}

} // namespace

QList<TrackerStageFilter> allCases()
{
    return {TrackerStageFilter::All, TrackerStageFilter::Backlog, TrackerStageFilter::Applied, TrackerStageFilter::Offers,
            TrackerStageFilter::Discarded};
}

QString rawValue(TrackerStageFilter stage)
{
    return QString::fromLatin1(rowOf(stage).raw);
}

std::optional<TrackerStageFilter> fromRawValue(QStringView raw)
{
    for (const StageRow &row : stageRows) {
        if (raw == QLatin1String(row.raw))
            return row.stage;
    }
    return std::nullopt;
}

TrackerStageFilter normalized(TrackerStageFilter stage)
{
    return stage == TrackerStageFilter::InProgress ? TrackerStageFilter::Backlog : stage;
}

QString apiValue(TrackerStageFilter stage)
{
    return rawValue(normalized(stage));
}

QString title(TrackerStageFilter stage)
{
    return QString::fromLatin1(rowOf(stage).title);
}

QString iconName(TrackerStageFilter stage)
{
    return QString::fromLatin1(rowOf(stage).icon);
}

Result<TrackerStageFilter, Json::DecodeError> decode(const QJsonValue &value)
{
    // toString gives an empty string for a value that is no string, so the number 5 fails with the
    // bare prefix.
    const QString word = value.toString();
    if (const auto stage = value.isString() ? fromRawValue(word) : std::nullopt)
        return normalized(*stage);
    return Json::DecodeError{QStringLiteral("Unknown tracker stage: ") + word};
}

QJsonValue encode(TrackerStageFilter stage)
{
    return apiValue(stage);
}

} // namespace TrackerStageFilters

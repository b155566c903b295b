#pragma once

#include "core/Json.h"
#include "core/Result.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The stage a tracker list is filtered by and a job is moved to. `InProgress` is the
// server's older word for the backlog: it is understood everywhere but never sent.
enum class TrackerStageFilter {
    All,
    Backlog,
    InProgress,
    Applied,
    Offers,
    Discarded,
};

namespace TrackerStageFilters {

// The stages pickers offer, without InProgress.
QList<TrackerStageFilter> allCases();

QString rawValue(TrackerStageFilter stage);
// Exact, case-sensitive; "in_progress" gives InProgress.
std::optional<TrackerStageFilter> fromRawValue(QStringView raw);
TrackerStageFilter normalized(TrackerStageFilter stage);
// What the client sends: the raw value of the normalised stage.
QString apiValue(TrackerStageFilter stage);
QString title(TrackerStageFilter stage);
QString iconName(TrackerStageFilter stage);

// A known word decodes to its normalised stage; any other value fails with
// "Unknown tracker stage: <word>".
Result<TrackerStageFilter, Json::DecodeError> decode(const QJsonValue &value);
QJsonValue encode(TrackerStageFilter stage);

} // namespace TrackerStageFilters

/*
 * Builds the picker rows for QML as plain maps: one fixed row, then a row for each stage of
 * TrackerStageFilters, which supplies the word, title and icon.
 */
#include "tracker/TrackerStageCatalog.h"

#include "tracker/TrackerStageFilter.h"

#include <QVariantMap>

QVariantList TrackerStageCatalog::choices()
{
    // The focus queue has no TrackerStageFilter value, so its row is written by hand.
    QVariantList out{QVariantMap{{QStringLiteral("stage"), QString()},
                                 {QStringLiteral("title"), QStringLiteral("Focus")},
                                 {QStringLiteral("icon"), QStringLiteral("scope")}}};
    for (const TrackerStageFilter stage : TrackerStageFilters::allCases()) {
        out.append(QVariantMap{{QStringLiteral("stage"), TrackerStageFilters::rawValue(stage)},
                               {QStringLiteral("title"), TrackerStageFilters::title(stage)},
                               {QStringLiteral("icon"), TrackerStageFilters::iconName(stage)}});
    }
    return out;
}

#pragma once

#include "tracker/TrackerTimelineEvent.h"

#include <QString>

// How one event of a tracked job's log reads in its timeline: icon, colour and a short
// description. Kinds are matched exactly; any other kind is shown by its own words.
namespace TrackerEventPresentation {

QString iconName(const QString &eventKind);
// A Theme colour name.
QString colorName(const QString &eventKind);
// "Stage changed: backlog -> applied", "Auto-apply: submitted", "Follow Up Sent".
QString description(const TrackerTimelineEvent &event);

} // namespace TrackerEventPresentation

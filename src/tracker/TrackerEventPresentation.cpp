/*
 * Maps an event's kind to an icon name, a colour name and a line of text through three separate
 * chains of comparisons. They share no table, so a new kind has to be added to each of them; until
 * then it gets the fallback at the end of the chain.
 */
#include "tracker/TrackerEventPresentation.h"

#include "tracker/WordCapitalization.h"

namespace TrackerEventPresentation {

QString iconName(const QString &eventKind)
{
    if (eventKind == u"stage_change")
        return QStringLiteral("arrow.triangle.branch");
    if (eventKind == u"status_change")
        return QStringLiteral("arrow.right.circle");
    if (eventKind == u"note_created")
        return QStringLiteral("note.text");
    if (eventKind == u"reminder_created")
        return QStringLiteral("bell");
    if (eventKind == u"auto_apply_update")
        return QStringLiteral("bolt.fill");
    return QStringLiteral("circle.fill");
}

QString colorName(const QString &eventKind)
{
    if (eventKind == u"stage_change")
        return QStringLiteral("success");
    // These two kinds share a colour and differ only in icon and text.
    if (eventKind == u"status_change" || eventKind == u"auto_apply_update")
        return QStringLiteral("accent");
    if (eventKind == u"note_created")
        return QStringLiteral("textSecondary");
    if (eventKind == u"reminder_created")
        return QStringLiteral("warning");
    return QStringLiteral("textMuted");
}

QString description(const TrackerTimelineEvent &event)
{
    // Missing ends of a change get different words: with neither value set, a stage change reads
    // "Stage changed: none -> unknown".
    const QString from = event.fromValue.value_or(QStringLiteral("none"));
    const QString to = event.toValue.value_or(QStringLiteral("unknown"));
    const QString &kind = event.eventKind;
    if (kind == u"stage_change")
        return QStringLiteral("Stage changed: ") + from + QStringLiteral(" -> ") + to;
    if (kind == u"status_change")
        return QStringLiteral("Status: ") + from + QStringLiteral(" -> ") + to;
    if (kind == u"note_created")
        return QStringLiteral("Note added");
    if (kind == u"reminder_created")
        return QStringLiteral("Reminder created");
    // Reads toValue again instead of using the text above, because a missing value should say
    // "updated" here, not "unknown".
    if (kind == u"auto_apply_update")
        return QStringLiteral("Auto-apply: ") + event.toValue.value_or(QStringLiteral("updated"));
    // replace() changes the string in place, so it works on a copy and the event stays untouched:
    // "follow_up_sent" becomes "follow up sent", then "Follow Up Sent".
    return WordCapitalization::capitalized(QString(kind).replace(u'_', u' '));
}

} // namespace TrackerEventPresentation

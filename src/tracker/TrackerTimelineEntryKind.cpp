/*
 * Maps the service's words for a milestone to a kind, and a kind back to one word and a default
 * label. Several words share a kind, so writing back may give another word than was read.
 */
#include "tracker/TrackerTimelineEntryKind.h"

TrackerTimelineEntryKind TrackerTimelineEntryKind::other(const QString &text)
{
    // The text is kept as given: other("Call") does not equal fromRawValue("Call"), which holds
    // "call".
    TrackerTimelineEntryKind kind(Other);
    kind.m_otherText = text;
    return kind;
}

TrackerTimelineEntryKind TrackerTimelineEntryKind::fromRawValue(const QString &raw)
{
    const QString word = raw.trimmed().toLower();
    if (word == u"posted")
        return posted();
    if (word == u"applied")
        return applied();
    // " Saved " is trimmed and lower-cased to "saved", becomes CheckLater and is written back as
    // "check_later".
    if (word == u"applying" || word == u"started_applying" || word == u"check_later" || word == u"saved")
        return checkLater();
    if (word == u"no_longer_available")
        return noLongerAvailable();
    return other(word.isEmpty() ? QStringLiteral("other") : word);
}

QString TrackerTimelineEntryKind::rawValue() const
{
    switch (m_case) {
    case Posted:
        return QStringLiteral("posted");
    case Applied:
        return QStringLiteral("applied");
    case CheckLater:
        return QStringLiteral("check_later");
    case NoLongerAvailable:
        return QStringLiteral("no_longer_available");
    case Other:
        break;
    }
    return m_otherText;
}

QString TrackerTimelineEntryKind::defaultLabel() const
{
    switch (m_case) {
    case Posted:
        return QStringLiteral("Posted");
    case Applied:
        return QStringLiteral("You applied");
    case CheckLater:
        return QStringLiteral("Saved for later");
    case NoLongerAvailable:
        return QStringLiteral("No longer listed");
    case Other:
        break;
    }
    return QStringLiteral("Timeline update");
}

#pragma once

#include <QString>

// The kind of one milestone of the service-composed timeline. A word this client does not
// know is kept as `Other` with its normalised text, so it can still be told apart.
class TrackerTimelineEntryKind
{
public:
    enum Case { Other, Posted, Applied, CheckLater, NoLongerAvailable };

    TrackerTimelineEntryKind() = default;
    static TrackerTimelineEntryKind posted() { return TrackerTimelineEntryKind(Posted); }
    static TrackerTimelineEntryKind applied() { return TrackerTimelineEntryKind(Applied); }
    static TrackerTimelineEntryKind checkLater() { return TrackerTimelineEntryKind(CheckLater); }
    static TrackerTimelineEntryKind noLongerAvailable() { return TrackerTimelineEntryKind(NoLongerAvailable); }
    static TrackerTimelineEntryKind other(const QString &text);

    // Trims and lower-cases; the empty word is `Other` with "other". Never fails.
    static TrackerTimelineEntryKind fromRawValue(const QString &raw);

    Case kind() const { return m_case; }
    // The word written for the kind ("check_later"); an Other kind's own text.
    QString rawValue() const;
    QString defaultLabel() const;

    bool operator==(const TrackerTimelineEntryKind &other) const
    {
        return m_case == other.m_case && (m_case != Other || m_otherText == other.m_otherText);
    }

private:
    explicit TrackerTimelineEntryKind(Case c) : m_case(c) {}

    Case m_case = Other;
    QString m_otherText = QStringLiteral("other");
};

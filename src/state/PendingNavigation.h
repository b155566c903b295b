#pragma once

#include <QString>

#include <optional>

// A destination staged for the main shell: a job (with its URL when known), a company, an
// informational message to show instead of navigating, or the jobs inbox.
class PendingNavigation
{
public:
    enum class Kind { Job, Company, InfoMessage, JobsInbox };

    static PendingNavigation job(qint64 id, std::optional<QString> jobUrl = std::nullopt);
    static PendingNavigation company(qint64 id);
    static PendingNavigation infoMessage(QString message);
    static PendingNavigation jobsInbox();

    Kind kind() const { return m_kind; }
    // The job's or the company's id; 0 for the other cases.
    qint64 id() const { return m_id; }
    const std::optional<QString> &jobUrl() const { return m_jobUrl; }
    const QString &message() const { return m_message; }

    // Same case with equal associated values; two jobs need equal ids and equal URLs
    // (two absent URLs are equal, an absent one never equals a present one).
    bool operator==(const PendingNavigation &other) const;

private:
    PendingNavigation() = default;

    Kind m_kind = Kind::JobsInbox;
    qint64 m_id = 0;
    std::optional<QString> m_jobUrl;
    QString m_message;
};

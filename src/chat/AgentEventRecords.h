#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The payload records of the agent events that carry more than a word or two. Each is
// read strictly from its JSON object with the chat wire rule (snake_case keys reach the
// camelCase fields; "jobId" itself is matched as written): a required field missing, null
// or of another JSON type fails the record, and so does an optional field of another
// type. Integers must be JSON numbers; timestamps stay the server's text.

// A job the agent puts forward as a card.
struct JobCardEvent
{
    qint64 jobId = 0;
    QString title;
    QString company;
    std::optional<QString> postedAt;
    std::optional<QString> region;
    std::optional<qint64> salaryMinCents;
    std::optional<qint64> salaryMaxCents;
    std::optional<QString> salaryCurrency;
    std::optional<QString> salaryPeriod;
    std::optional<QString> sponsorshipStatus;
    std::optional<QString> jobUrl;
    std::optional<QString> descriptionPreview;
    std::optional<double> fitScore;
    std::optional<QStringList> badges;

    static std::optional<JobCardEvent> fromJson(const QJsonObject &object);
    bool operator==(const JobCardEvent &) const = default;
};

// A company the agent puts forward as a card.
struct CompanyCardEvent
{
    qint64 companyId = 0;
    QString name;
    std::optional<QString> domain;
    std::optional<QString> industry;
    std::optional<QString> companyStage;
    std::optional<QString> fundingStage;
    std::optional<qint64> openRoleCount;

    static std::optional<CompanyCardEvent> fromJson(const QJsonObject &object);
    bool operator==(const CompanyCardEvent &) const = default;
};

// The end of one tool call; `toolId` pairs it with its start.
struct ToolEndEvent
{
    QString toolId;
    QString name;
    bool ok = false;
    QString summary;
    std::optional<qint64> latencyMs;
    std::optional<QList<qint64>> citationIds;

    static std::optional<ToolEndEvent> fromJson(const QJsonObject &object);
    bool operator==(const ToolEndEvent &) const = default;
};

// Token accounting of a turn.
struct UsageEvent
{
    std::optional<qint64> inputTokens;
    std::optional<qint64> outputTokens;
    std::optional<qint64> cacheRead;
    std::optional<qint64> cacheWrite;

    static std::optional<UsageEvent> fromJson(const QJsonObject &object);
    bool operator==(const UsageEvent &) const = default;
};

// The end of a turn. The stop reasons "error" and "max_iterations" leave a plan unfinished.
struct DoneEvent
{
    std::optional<QString> stopReason;
    std::optional<qint64> iterations;
    std::optional<QList<qint64>> citedJobIds;

    static std::optional<DoneEvent> fromJson(const QJsonObject &object);
    bool operator==(const DoneEvent &) const = default;
};

// What the user is asked to confirm.
struct ConfirmationPreview
{
    QString humanSummary;
    std::optional<qint64> jobId;
    std::optional<QString> action;
    std::optional<qint64> companyId;
    std::optional<bool> isFavorite;

    static std::optional<ConfirmationPreview> fromJson(const QJsonObject &object);
    bool operator==(const ConfirmationPreview &) const = default;
};

// An action the agent proposes; it runs only once the user confirms `actionId`.
struct RequiresConfirmationEvent
{
    QString toolId;
    QString toolName;
    QString actionId;
    QString expiresAt;
    ConfirmationPreview preview;

    static std::optional<RequiresConfirmationEvent> fromJson(const QJsonObject &object);
    bool operator==(const RequiresConfirmationEvent &) const = default;
};

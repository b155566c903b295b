#pragma once

#include <QString>

#include <optional>

// What a notification's payload asks the application to open.
struct RoutedIntent
{
    enum class Kind { Job, Company, SecurityCode, JobsInbox, TestPushOnly, None };

    Kind kind = Kind::None;
    // Job: the job; company: the company; security code: the job when given.
    std::optional<qint64> id;
    std::optional<QString> jobUrl;
    // Security code only.
    std::optional<qint64> requestId;

    static RoutedIntent job(qint64 id, std::optional<QString> jobUrl) { return {Kind::Job, id, std::move(jobUrl), {}}; }
    static RoutedIntent company(qint64 id) { return {Kind::Company, id, {}, {}}; }
    static RoutedIntent securityCode(std::optional<qint64> jobId, std::optional<qint64> requestId)
    {
        return {Kind::SecurityCode, jobId, {}, requestId};
    }
    static RoutedIntent jobsInbox() { return {Kind::JobsInbox, {}, {}, {}}; }
    static RoutedIntent testPushOnly() { return {Kind::TestPushOnly, {}, {}, {}}; }
    static RoutedIntent none() { return {}; }

    bool operator==(const RoutedIntent &) const = default;
};

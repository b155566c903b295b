#pragma once

#include "core/Result.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

// A public link to one job, minted by the service's share-link endpoint. Read with the
// keys exactly as written ("status", "url").
struct JobSharingLink
{
    enum class Status { Ready, SourceOnly };

    Status status = Status::Ready;
    QUrl url;

    static std::optional<JobSharingLink> fromJson(const QJsonObject &object);

    // Refuses a link nobody should be sent to: anything but an https address with a host
    // and without credentials. Only a positive job id can have a link.
    Result<Status, QString> validate(qint64 jobId) const;
};

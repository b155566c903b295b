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
    QString writtenUrl; // the address as the reply wrote it (the parser folds some of it)

    static std::optional<JobSharingLink> fromJson(const QJsonObject &object);

    // Refuses a link nobody should be sent to: anything but an https address with a host
    // and without credentials. Only a positive job id can have a link.
    Result<Status, QString> validate(qint64 jobId) const;

    // The share host: a ready link is https://<shareHost>/j/<job id>/<token>/<slug>.
    static QString shareHost();
    // `validate` and, for a ready link, the exact share-link format for `jobId`: a 32-character
    // token of letters, digits, "_" and "-", a slug of 1 to 80 lower-case letters, digits and
    // "-", no port, query, fragment, escape or trailing "/"; at most 2048 characters in all.
    Result<Status, QString> validateShareFormat(qint64 jobId) const;
};

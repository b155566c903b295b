#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The summary of the user's current resume; every field may be missing. The file
// fingerprint (size, digest, upload time) tells the scoring monitor whether the file
// changed; `processingStatus` says how far the service got in reading it.
struct ResumeSummary
{
    std::optional<QString> fileName;
    std::optional<QString> fileType;
    std::optional<qint64> fileSize;
    std::optional<QString> updatedAt;
    std::optional<QString> uploadedAt;
    std::optional<QString> fileSha256;
    std::optional<QString> fileMime;
    std::optional<QString> processingStatus;
    std::optional<QList<QString>> keywords;

    static std::optional<ResumeSummary> fromJson(const QJsonObject &object);
};

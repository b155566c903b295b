#pragma once

#include "resumes/Resume.h"

// The reply of an upload: the stored resume (its `id` identifies the new upload) or the
// service's reason for refusing the file.
struct ResumeUploadResponse
{
    bool success = false;
    std::optional<qint64> keywordsCount;
    std::optional<QString> error;
    std::optional<Resume> resume;

    static std::optional<ResumeUploadResponse> fromJson(const QJsonObject &object);
};

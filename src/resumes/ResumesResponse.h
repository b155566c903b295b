#pragma once

#include "resumes/Resume.h"

#include <QList>

// The reply of the library list, in the server's order. The list is read whole: one
// malformed resume fails the reply, so the library never shows a partial list as complete.
struct ResumesResponse
{
    bool success = false;
    QList<Resume> resumes;

    static std::optional<ResumesResponse> fromJson(const QJsonObject &object);
};

#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One stored resume of the library, identified by `id` in the per-resume paths. Read
// strictly: a missing required field or a value of the wrong type fails the resume, and
// with it the whole list it came in. Times stay the text the server sent.
struct Resume
{
    qint64 id = 0;
    QString label;
    bool isDefault = false;
    QString fileName;
    QString uploadedAt;
    std::optional<QString> structuredAt;
    bool isParsed = false;
    std::optional<qint64> avgScore;
    qint64 scoreCount = 0;

    static std::optional<Resume> fromJson(const QJsonObject &object);

    bool operator==(const Resume &) const = default;
    // Field names as keys; an empty optional is left out.
    QJsonObject toJson() const;
};

#pragma once

#include "tracker/TrackerNote.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The reply of creating or editing a note.
struct TrackerNoteResponse
{
    bool success = false;
    std::optional<TrackerNote> note;
    std::optional<QString> error;

    static std::optional<TrackerNoteResponse> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

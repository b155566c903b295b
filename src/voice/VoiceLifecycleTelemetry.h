#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Which lifecycle stages of a voice call the backend knows, and what of their metadata may
// leave the client.
namespace VoiceLifecycleTelemetry {

// The backend's name of a client stage; nothing for a stage only product analytics hears.
std::optional<QString> backendStage(const QString &stage);

// Onboarding calls pass their metadata as it is (empty becomes nothing). Job-assistant
// calls keep only allow-listed keys with allowed values: free text such as an error message
// never leaves the client for a call about a job.
std::optional<QJsonObject> filterMetadata(const std::optional<QJsonObject> &metadata, bool onboarding);

} // namespace VoiceLifecycleTelemetry

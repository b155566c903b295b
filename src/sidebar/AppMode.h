#pragma once

#include <QString>

#include <optional>

// The main window's two modes: the three-column job inbox or the full-window assistant.
enum class AppMode {
    Jobs,
    Pellora,
};

namespace AppModes {

// "jobs" or "pellora", for QML.
QString rawValue(AppMode mode);
std::optional<AppMode> fromRawValue(QStringView raw);

} // namespace AppModes

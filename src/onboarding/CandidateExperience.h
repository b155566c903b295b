#pragma once

#include <QList>
#include <QString>

#include <optional>

// Years of professional experience: what the service accepts (0 to 60), what the picker
// offers (0 to 20, the last meaning "20 or more") and how a value reads.
namespace CandidateExperience {

constexpr int backendMinimum = 0;
constexpr int backendMaximum = 60;
constexpr int pickerMaximum = 20;

const QList<int> &selectableYears();
// The value when the service accepts it; none for an absent, negative or larger one.
std::optional<int> validated(std::optional<int> years);
// A valid value capped at the picker's last entry.
std::optional<int> pickerYears(std::optional<int> years);
// "Prefer not to say", "1 year", "20+ years", else "<n> years".
QString displayName(std::optional<int> years);

} // namespace CandidateExperience

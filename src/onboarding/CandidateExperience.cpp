/*
 * Supplies the picker's entries, checks and caps a number of years, and words it for display.
 * Absence passes through each step as none and reads as a declined answer.
 */
#include "onboarding/CandidateExperience.h"

#include <QCoreApplication>

namespace CandidateExperience {

const QList<int> &selectableYears()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QList<int> years = [] {
        QList<int> out;
        for (int value = 0; value <= pickerMaximum; ++value)
            out.append(value);
        return out;
    }();
    return years;
}

std::optional<int> validated(std::optional<int> years)
{
    if (!years || *years < backendMinimum || *years > backendMaximum)
        return std::nullopt;
    return years;
}

std::optional<int> pickerYears(std::optional<int> years)
{
    const std::optional<int> valid = validated(years);
    if (!valid)
        return std::nullopt;
    // Capping follows validation: 35 becomes 20, but 61 is already none and never turns into
    // "20+".
    return std::min(*valid, pickerMaximum);
}

QString displayName(std::optional<int> years)
{
    if (!years)
        return QCoreApplication::translate("CandidateExperience", "Prefer not to say");
    if (*years == 1)
        return QCoreApplication::translate("CandidateExperience", "1 year");
    // Tested with >=, so an uncapped 35 reads the same as 20.
    if (*years >= pickerMaximum)
        return QCoreApplication::translate("CandidateExperience", "20+ years");
    return QCoreApplication::translate("CandidateExperience", "%1 years").arg(*years);
}

} // namespace CandidateExperience

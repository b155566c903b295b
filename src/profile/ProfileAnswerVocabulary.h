#pragma once

#include <QStringList>

#include <optional>

// The fixed answers of the application profile. Each answer's display text is also what
// is stored and sent ("Bachelor's", "F-1 OPT"), so a text names a case only when it is
// exactly that text: no trimming, no case folding.
enum class ProfileAnswerVocabulary { Pronouns, DegreeType, VisaType, WorkArrangement, WillingToRelocate };

namespace ProfileAnswerVocabularies {

// The cases in their declared order.
const QStringList &cases(ProfileAnswerVocabulary vocabulary);
// The case `raw` names exactly; none for any other text.
std::optional<QString> named(ProfileAnswerVocabulary vocabulary, const QString &raw);

} // namespace ProfileAnswerVocabularies

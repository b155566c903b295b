/*
 * Holds the fixed answer lists and checks texts against them. cases picks the list for a
 * vocabulary, and named searches that list, so what is offered and what is recognised cannot drift
 * apart.
 */
#include "profile/ProfileAnswerVocabulary.h"

namespace ProfileAnswerVocabularies {

const QStringList &cases(ProfileAnswerVocabulary vocabulary)
{
    // Function-local statics are built on the first call and live until the program ends, which is
    // why a reference to them can be returned.
    static const QStringList pronouns{QStringLiteral("He/Him"), QStringLiteral("She/Her"), QStringLiteral("They/Them"),
                                      QStringLiteral("Prefer not to say")};
    // These texts are stored and sent as they stand, so rewording one means that answers saved
    // under the old wording no longer match.
    static const QStringList degrees{QStringLiteral("High School"), QStringLiteral("Associate"),
                                     QStringLiteral("Bachelor's"),  QStringLiteral("Master's"),
                                     QStringLiteral("MBA"),         QStringLiteral("PhD"),
                                     QStringLiteral("JD"),          QStringLiteral("MD"),
                                     QStringLiteral("Other")};
    static const QStringList visas{QStringLiteral("US Citizen"), QStringLiteral("Green Card"), QStringLiteral("H-1B"),
                                   QStringLiteral("F-1 OPT"),    QStringLiteral("F-1 CPT"),    QStringLiteral("L-1"),
                                   QStringLiteral("TN"),         QStringLiteral("O-1"),        QStringLiteral("EAD"),
                                   QStringLiteral("Other")};
    static const QStringList arrangements{QStringLiteral("Remote"), QStringLiteral("Hybrid"), QStringLiteral("Onsite"),
                                          QStringLiteral("No Preference")};
    static const QStringList relocation{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Maybe")};
    // A new enumerator needs both a list above and a case here.
    switch (vocabulary) {
    case ProfileAnswerVocabulary::Pronouns:
        return pronouns;
    case ProfileAnswerVocabulary::DegreeType:
        return degrees;
    case ProfileAnswerVocabulary::VisaType:
        return visas;
    case ProfileAnswerVocabulary::WorkArrangement:
        return arrangements;
    case ProfileAnswerVocabulary::WillingToRelocate:
        return relocation;
    }
    // Reaching this is undefined behaviour, so `vocabulary` must be a declared enumerator and not
    // a number cast to one.
    Q_UNREACHABLE();
    return pronouns;
}

std::optional<QString> named(ProfileAnswerVocabulary vocabulary, const QString &raw)
{
    // "bachelor's" or a trailing space gives none. The vocabulary matters too: "MBA" names a
    // degree but no visa type.
    if (cases(vocabulary).contains(raw, Qt::CaseSensitive))
        return raw;
    return std::nullopt;
}

} // namespace ProfileAnswerVocabularies

/*
 * Judges profile answers from the arguments alone. The check of a whole answer goes from its state
 * to blankness and then to the input type, and each step relies on the ones before it having
 * returned. The education and date rules work on typed text, while the number and multiselect
 * checks of an answer work on its JSON value.
 */
#include "profile/ApplicationProfileFieldRules.h"

#include "core/CLocaleNumber.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// The pointer is null when the value holds no number, so it is tested before it is read. NaN and
// the infinities fail too.
bool isFiniteAnswerNumber(const ApplyJSONValue &value)
{
    const double *number = value.numberValue();
    return number && std::isfinite(*number);
}

} // namespace

QStringList applicationProfileAllowedStates(const std::optional<QStringList> &allowedUnansweredStates)
{
    QStringList out{QStringLiteral("unknown"), QStringLiteral("answered")};
    // Looping over this fixed pair, not over the field's list, sets the order and drops repeats: a
    // list of "declined", "other", "declined" gives unknown, answered, declined.
    for (const QString &optional : {QStringLiteral("intentionally_blank"), QStringLiteral("declined")}) {
        if (allowedUnansweredStates && allowedUnansweredStates->contains(optional))
            out.append(optional);
    }
    return out;
}

// An absent sensitivity asks for nothing, while an unfamiliar one counts as sensitive.
bool applicationProfileRequiresSensitiveStorage(const QString &answerState, const std::optional<QString> &sensitivity)
{
    return answerState == u"answered" && sensitivity && *sensitivity != u"standard";
}

bool applicationProfileRequiresConfirmedValidation(bool localConfirmed, const std::optional<QString> &serverConfirmedAt)
{
    return localConfirmed || serverConfirmedAt.has_value();
}

bool applicationProfileIsBlank(const QString &text) { return text.trimmed().isEmpty(); }

bool applicationProfileDateIsValid(const QString &text)
{
    // \A and \z tie the match to the whole text, and [0-9] admits ASCII digits only, so the
    // captures below convert with toInt().
    static const QRegularExpression year(QStringLiteral("\\A[0-9]{4}\\z"));
    static const QRegularExpression day(QStringLiteral("\\A([0-9]{4})-([0-9]{2})-([0-9]{2})\\z"));
    const QString trimmed = text.trimmed();
    // A bare year passes on its digits alone. The long form also goes through QDate, which has no
    // year 0, so "0000-01-01" fails.
    if (year.match(trimmed).hasMatch())
        return true;
    const QRegularExpressionMatch match = day.match(trimmed);
    // Month 13, 31 April and 29 February of a common year name no day.
    return match.hasMatch() && QDate::isValid(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

bool applicationProfileEducationValueIsValid(const QString &value, const QString &inputType)
{
    const QString trimmed = value.trimmed();
    // Has to come before the type checks: an empty text matches neither date pattern, so a date
    // left open would be refused.
    if (trimmed.isEmpty())
        return true;
    if (inputType == u"number") {
        const std::optional<double> number = CLocaleNumber::read(trimmed);
        return number && std::isfinite(*number);
    }
    if (inputType == u"date")
        return applicationProfileDateIsValid(trimmed);
    return true;
}

bool applicationProfileMultiselectIsValid(const std::optional<ApplyJSONValue> &value,
                                          const std::optional<QList<ApplicationProfileOptionV2>> &options)
{
    // The order matters, as each test guards the next: the value must exist before its array is
    // asked for, and the array before its length.
    if (!options || options->isEmpty() || !value || !value->arrayValue() || value->arrayValue()->isEmpty())
        return false;
    for (const ApplyJSONValue &element : *value->arrayValue()) {
        const QString *text = element.stringValue();
        if (!text)
            return false;
        // Only the picked text is trimmed; the option's value is compared as it stands, so " a "
        // finds the option "a".
        const QString picked = text->trimmed();
        const bool known = std::any_of(options->cbegin(), options->cend(),
                                       [&](const ApplicationProfileOptionV2 &option) { return option.value == picked; });
        // Blankness is tested by itself, so that an option with an empty value does not make a
        // blank pick valid.
        if (picked.isEmpty() || !known)
            return false;
    }
    return true;
}

std::optional<QString> applicationProfileValidationError(const ApplicationProfileFieldValueV2 &value,
                                                         const ApplicationProfileFieldDefinitionV2 &field)
{
    if (value.state != u"answered")
        return std::nullopt;
    // An absent value, a blank text, an empty list, an object and null all show as blank.
    if (applicationProfileIsBlank(value.value ? value.value->displayString() : QString()))
        return QStringLiteral("Every answered field needs a value. Choose intentionally blank when appropriate.");
    // The value can be read here without another test, because an absent one has already returned
    // as blank.
    if (field.inputType == u"number" && !isFiniteAnswerNumber(*value.value))
        return field.label + QStringLiteral(" needs a valid number.");
    if (field.inputType == u"multiselect" && !applicationProfileMultiselectIsValid(value.value, field.options))
        return field.label + QStringLiteral(" contains an unsupported selection.");
    return std::nullopt;
}

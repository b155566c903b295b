#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "profile/ApplicationProfileFieldDefinitionV2.h"
#include "profile/ApplicationProfileFieldValueV2.h"
#include "profile/ApplicationProfileOptionV2.h"
#include "profile/ApplyJSONValue.h"

// The stateless rules of the synced profile's answers: which states a field offers, when an
// answer needs consent to encrypted storage, when the full confirmation checks apply, what
// counts as a valid date, number or selection, and the message for one field's answer.
// States and input types are compared exactly.

// "unknown" and "answered" always, then "intentionally_blank" and "declined" where the
// field's list names them, in that order and each once; other entries are ignored.
QStringList applicationProfileAllowedStates(const std::optional<QStringList> &allowedUnansweredStates);

// An answered value of any sensitivity other than "standard".
bool applicationProfileRequiresSensitiveStorage(const QString &answerState, const std::optional<QString> &sensitivity);

// The user ticked the confirmation, or the server already holds one.
bool applicationProfileRequiresConfirmedValidation(bool localConfirmed, const std::optional<QString> &serverConfirmedAt);

// After trimming: a four-digit year, or a year-month-day date that names a calendar day.
bool applicationProfileDateIsValid(const QString &text);

// A blank value is valid (required-ness is checked elsewhere); a "number" must read whole
// as a finite C-locale number, a "date" must pass the date rule; any other type is valid.
bool applicationProfileEducationValueIsValid(const QString &value, const QString &inputType);

// A non-empty array of strings, each of which, trimmed, is the value of one of the (at
// least one) options, compared exactly.
bool applicationProfileMultiselectIsValid(const std::optional<ApplyJSONValue> &value,
                                          const std::optional<QList<ApplicationProfileOptionV2>> &options);

// Nothing when an answer passes; else the message the user sees. Only answered values are
// checked: they need a value that is not blank, a number field a finite number, and a
// multiselect field a supported selection.
std::optional<QString> applicationProfileValidationError(const ApplicationProfileFieldValueV2 &value,
                                                         const ApplicationProfileFieldDefinitionV2 &field);

// Blank: empty after trimming white space and line breaks at both ends.
bool applicationProfileIsBlank(const QString &text);

#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "profile/ApplicationProfileOptionV2.h"
#include "profile/ApplyJSONValue.h"

// How the synced profile form's editors turn what the user picked or typed into an answer
// value, by the field's input type.
namespace ApplicationProfileValueInput {

// "boolean": "true" or "false", anything else no value. "number": trimmed of blanks and
// tabs (not line breaks), empty gives no value, a whole C-locale number gives that number,
// anything else the untrimmed text (which validation then names). "multiselect" typed as
// text: the pieces between commas, empty ones dropped and the rest trimmed of blanks and
// tabs. Any other type: the text as typed.
std::optional<ApplyJSONValue> fromText(const QString &inputType, const QString &text);

// Whether the value is an array holding the option's value as a string.
bool isSelected(const std::optional<ApplyJSONValue> &value, const QString &optionValue);

// The selection after turning one option on or off: the value's strings that name one of
// the options, in order (anything else is dropped), with the option appended once or
// every copy of it removed.
ApplyJSONValue toggled(const std::optional<ApplyJSONValue> &value, const QList<ApplicationProfileOptionV2> &options,
                       const QString &optionValue, bool on);

} // namespace ApplicationProfileValueInput

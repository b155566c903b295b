/*
 * Converts between what a form editor holds, text or a set of ticked options, and the JSON value
 * stored as the answer. Typed text is routed by input type to a number, list or plain text
 * conversion. Option lists are tested by isSelected and rebuilt by toggled, which returns a new
 * value and leaves the old one as it was.
 */
#include "profile/ApplicationProfileValueInput.h"

#include "core/CLocaleNumber.h"

#include <algorithm>

namespace {

// The space category includes the no-break space; line feeds are control characters and so stay.
bool isBlankOrTab(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

QString trimmedOfBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrTab(text.at(begin)))
        ++begin;
    while (end > begin && isBlankOrTab(text.at(end - 1)))
        --end;
    // Text of blanks alone ends with begin equal to end, which gives an empty text.
    return text.mid(begin, end - begin);
}

std::optional<ApplyJSONValue> numberFromText(const QString &text)
{
    const QString trimmed = trimmedOfBlanks(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    // Kept as typed when it does not read, so the field still shows it and validation
    // names the field.
    if (const std::optional<double> number = CLocaleNumber::read(trimmed))
        return ApplyJSONValue::number(*number);
    return ApplyJSONValue::string(text);
}

ApplyJSONValue listFromText(const QString &text)
{
    ApplyJSONValue::Array pieces;
    // Empty pieces are dropped before trimming: "a,,b" gives two pieces, while "a, ,b" gives
    // three, the middle one empty.
    const QStringList parts = text.split(u',', Qt::SkipEmptyParts);
    for (const QString &part : parts)
        pieces.append(ApplyJSONValue::string(trimmedOfBlanks(part)));
    return ApplyJSONValue::array(std::move(pieces));
}

ApplyJSONValue stringArray(const QStringList &texts)
{
    ApplyJSONValue::Array out;
    for (const QString &text : texts)
        out.append(ApplyJSONValue::string(text));
    return ApplyJSONValue::array(std::move(out));
}

} // namespace

namespace ApplicationProfileValueInput {

std::optional<ApplyJSONValue> fromText(const QString &inputType, const QString &text)
{
    if (inputType == u"boolean") {
        if (text == u"true" || text == u"false")
            return ApplyJSONValue::boolean(text == u"true");
        return std::nullopt;
    }
    if (inputType == u"number")
        return numberFromText(text);
    if (inputType == u"multiselect")
        return listFromText(text);
    return ApplyJSONValue::string(text);
}

bool isSelected(const std::optional<ApplyJSONValue> &value, const QString &optionValue)
{
    if (!value || !value->arrayValue())
        return false;
    const ApplyJSONValue::Array &elements = *value->arrayValue();
    return std::any_of(elements.cbegin(), elements.cend(), [&](const ApplyJSONValue &element) {
        // Only strings can match, so the number 1 does not select the option "1".
        return element.stringValue() && *element.stringValue() == optionValue;
    });
}

ApplyJSONValue toggled(const std::optional<ApplyJSONValue> &value, const QList<ApplicationProfileOptionV2> &options,
                       const QString &optionValue, bool on)
{
    QStringList selection;
    if (value && value->arrayValue()) {
        for (const ApplyJSONValue &element : *value->arrayValue()) {
            const QString *text = element.stringValue();
            // Strings outside the current options are dropped on any toggle, not only on one that
            // concerns them.
            const bool offered = text && std::any_of(options.cbegin(), options.cend(), [&](const ApplicationProfileOptionV2 &option) {
                return option.value == *text;
            });
            if (offered)
                selection.append(*text);
        }
    }
    // With options A, B and C and the value ["B", "X"], turning A on gives ["B", "A"]; turning B
    // off gives an empty array, not an absent value.
    if (on && !selection.contains(optionValue))
        selection.append(optionValue);
    if (!on)
        selection.removeAll(optionValue);
    return stringArray(selection);
}

} // namespace ApplicationProfileValueInput

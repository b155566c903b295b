// The loose JSON of stored chat messages. Beyond not crashing: a value equals itself decoded
// again from another sender's text, and the accessors agree with the value's case.
#include "FuzzInput.h"
#include "chat/JSONValue.h"

#include <QJsonArray>
#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzInput::bytes(data, size);
    const auto value = JSONValue::parse(bytes);
    // Reading a string as a number never crashes, whatever its text.
    JSONValue::readNumber(FuzzInput::text(data, size));
    if (!value)
        return 0;
    const QJsonDocument document = QJsonDocument::fromJson("[" + bytes + "]");
    if (document.isArray() && document.array().size() == 1) {
        const QByteArray compact = QJsonDocument(document.array()).toJson(QJsonDocument::Compact);
        const auto again = JSONValue::parse(compact.sliced(1, compact.size() - 2));
        FuzzInput::check(again.has_value() && *again == *value);
    }
    FuzzInput::check(value->stringValue().has_value() <= value->isString());
    FuzzInput::check(value->boolValue().has_value() == value->isBool());
    FuzzInput::check(value->arrayValue().has_value() == value->isArray());
    if (const auto whole = value->intValue())
        FuzzInput::check(value->numberValue().has_value());
    if (const auto members = value->objectValue()) {
        for (auto it = members->begin(); it != members->end(); ++it)
            FuzzInput::check((*value)[it.key()].has_value());
    }
    return 0;
}

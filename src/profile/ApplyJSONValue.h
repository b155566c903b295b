#pragma once

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <variant>

// The answer of one synced profile field: any JSON value, since the server's schema decides
// per field whether an answer is a text, a number, a yes/no, a list of choices or more.
// Numbers are held as doubles; object member names stay exactly as they arrived.
class ApplyJSONValue
{
public:
    using Array = QList<ApplyJSONValue>;
    using Object = QMap<QString, ApplyJSONValue>;
    struct Null
    {
    };
    enum class Kind { String, Number, Bool, Array, Object, Null };

    ApplyJSONValue() : m_value(Null{}) {}
    static ApplyJSONValue string(QString text) { return ApplyJSONValue(Storage(std::move(text))); }
    static ApplyJSONValue number(double value) { return ApplyJSONValue(Storage(value)); }
    static ApplyJSONValue boolean(bool value) { return ApplyJSONValue(Storage(value)); }
    static ApplyJSONValue array(Array elements) { return ApplyJSONValue(Storage(std::move(elements))); }
    static ApplyJSONValue object(Object members) { return ApplyJSONValue(Storage(std::move(members))); }
    static ApplyJSONValue null() { return ApplyJSONValue(); }

    // Any defined JSON value: null, a boolean (only the literals true and false), a number,
    // a string (one that looks like a number stays a string), an array or an object, read
    // in depth. Nothing for an undefined value.
    static std::optional<ApplyJSONValue> fromJson(const QJsonValue &value);

    Kind kind() const { return Kind(m_value.index()); }
    const QString *stringValue() const { return std::get_if<QString>(&m_value); }
    const double *numberValue() const { return std::get_if<double>(&m_value); }
    const Array *arrayValue() const { return std::get_if<Array>(&m_value); }

    // The plain JSON form a request body carries (and the value's encoding): null as JSON
    // null, so that the body says null.
    QJsonValue foundationValue() const;

    // One line of text: a text unchanged; an integral number within the 64-bit range as its
    // digits (negative zero as 0), any other number in the shortest C-locale form that
    // reads back the same; "true" or "false"; an array's elements joined by ", "; an object
    // and null as the empty text.
    QString displayString() const;

    // Same kind and equal payload: texts under canonical equivalence, numbers as floats (so
    // 0 equals -0), arrays element by element, objects key by key in any order. The number
    // 1, the text "1" and the boolean true are three different values.
    bool operator==(const ApplyJSONValue &other) const;

private:
    // In the order of Kind.
    using Storage = std::variant<QString, double, bool, Array, Object, Null>;
    explicit ApplyJSONValue(Storage value) : m_value(std::move(value)) {}

    Storage m_value;
};

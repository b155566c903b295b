/*
 * Copies a JSON value into a tree of typed nodes and builds JSON from such a tree again, both by
 * recursion. The kind of a node tells which one of its members was filled; the others keep their
 * defaults, so readers must check the kind first.
 */
#include "tracker/TrackerFlexibleJSON.h"

#include <QJsonArray>
#include <QJsonObject>


namespace {

// Whole numbers inside the signed 64-bit range: the conversion ignores its fallback.
bool fitsInteger(const QJsonValue &value)
{
    // A number that converts gives the same result twice: 5 yields 5 and 5. One that does not
    // returns each fallback, so 1.5 yields 0 and 1, which differ. A single call could not tell a
    // real 0 from the fallback.
    return value.toInteger(0) == value.toInteger(1);
}

} // namespace

std::optional<TrackerFlexibleJSON> TrackerFlexibleJSON::fromJson(const QJsonValue &value)
{
    TrackerFlexibleJSON out;
    switch (value.type()) {
    case QJsonValue::Null:
        out.m_kind = Null;
        return out;
    case QJsonValue::Bool:
        out.m_kind = Bool;
        out.m_bool = value.toBool();
        return out;
    // JSON has one number type, so the value decides: 3.0 becomes the integer 3, 2.5 stays a
    // double.
    case QJsonValue::Double: {
        if (fitsInteger(value)) {
            out.m_kind = Int;
            out.m_integer = value.toInteger();
        } else {
            out.m_kind = Double;
            out.m_double = value.toDouble();
        }
        return out;
    }
    case QJsonValue::String:
        out.m_kind = String;
        out.m_string = value.toString();
        return out;
    case QJsonValue::Object: {
        out.m_kind = Dictionary;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            auto element = fromJson(it.value());
            // One element that cannot be converted makes the whole container fail, at whatever
            // depth it sits.
            if (!element)
                return std::nullopt;
            out.m_dictionary.emplace_back(it.key(), std::move(*element));
        }
        return out;
    }
    case QJsonValue::Array: {
        out.m_kind = Array;
        for (const QJsonValue &item : value.toArray()) {
            auto element = fromJson(item);
            if (!element)
                return std::nullopt;
            out.m_array.push_back(std::move(*element));
        }
        return out;
    }
    case QJsonValue::Undefined:
        break;
    }
    return std::nullopt;
}

QJsonValue TrackerFlexibleJSON::toJson() const
{
    switch (m_kind) {
    case Dictionary: {
        QJsonObject object;
        for (const auto &[key, element] : m_dictionary)
            object.insert(key, element.toJson());
        return object;
    }
    case Array: {
        QJsonArray array;
        for (const auto &element : m_array)
            array.append(element.toJson());
        return array;
    }
    case String:
        return m_string;
    case Int:
        return m_integer;
    case Double:
        return m_double;
    case Bool:
        return m_bool;
    case Null:
        break;
    }
    // Reached for Null, the kind a default-constructed node has.
    return QJsonValue::Null;
}

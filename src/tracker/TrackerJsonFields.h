#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Writing tracker records back to JSON with their own camelCase keys: an absent optional
// member leaves its key out rather than writing null.
namespace TrackerJsonFields {

template<typename T>
QJsonValue jsonOf(const T &value)
{
    if constexpr (requires { value.toJson(); })
        return value.toJson();
    else
        return QJsonValue(value);
}

template<typename T>
QJsonValue jsonOf(const QList<T> &values)
{
    QJsonArray array;
    for (const T &value : values)
        array.append(jsonOf(value));
    return array;
}

template<typename T>
void put(QJsonObject &object, const QString &key, const std::optional<T> &value)
{
    if (value)
        object.insert(key, jsonOf(*value));
}

} // namespace TrackerJsonFields

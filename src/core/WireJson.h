#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Writing records back under their own camelCase keys, as they read them: an absent
// optional member leaves its key out rather than writing null; a nested record or list of
// records writes itself.
namespace WireJson {

template<typename T>
QJsonValue value(const T &field)
{
    if constexpr (requires { field.toJson(); })
        return field.toJson();
    else
        return QJsonValue(field);
}

template<typename T>
QJsonValue value(const QList<T> &fields)
{
    QJsonArray array;
    for (const T &field : fields)
        array.append(value(field));
    return array;
}

template<typename T>
void putIfPresent(QJsonObject &object, const char *key, const std::optional<T> &field)
{
    if (field)
        object.insert(QLatin1StringView(key), value(*field));
}

template<typename T>
void putIfPresent(QJsonObject &object, const QString &key, const std::optional<T> &field)
{
    if (field)
        object.insert(key, value(*field));
}

} // namespace WireJson

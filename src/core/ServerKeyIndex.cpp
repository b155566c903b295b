#include "core/ServerKeyIndex.h"

#include "core/ServerKeys.h"

#include <QHash>

#include <algorithm>
#include <cstring>

namespace {

// The converted name of a key with "_", worked out once per thread.
QString convertedName(const QString &key)
{
    // Keys come from the server: the cache is bounded so that varied keys cannot grow it.
    constexpr qsizetype maximumCachedKeys = 4096;
    thread_local QHash<QString, QString> cache;
    const auto found = cache.constFind(key);
    if (found != cache.cend())
        return *found;
    QString name = ServerKeys::camelCase(key);
    if (cache.size() >= maximumCachedKeys)
        cache.clear();
    cache.insert(key, name);
    return name;
}

// Most names differ in length or first letter: those are told apart without a call.
bool sameName(const QString &name, QStringView field)
{
    const qsizetype size = name.size();
    if (size != field.size())
        return false;
    if (size == 0)
        return true;
    const QChar *chars = name.constData();
    return chars[0] == field[0] && std::memcmp(chars, field.data(), size_t(size) * sizeof(QChar)) == 0;
}

} // namespace

ServerKeyIndex::ServerKeyIndex(const QJsonObject &object)
{
    m_entries.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        QString key = it.key();
        // A key without "_" converts to itself.
        if (std::find(key.cbegin(), key.cend(), u'_') != key.cend())
            key = convertedName(key);
        m_entries.append({std::move(key), it.value()});
    }
}

QJsonValue ServerKeyIndex::value(QStringView field) const
{
    // From the end, so that the later of two keys with the same name wins.
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        if (sameName(it->name, field))
            return it->value;
    }
    return QJsonValue(QJsonValue::Undefined);
}

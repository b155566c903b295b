#include "core/ServerKeys.h"

#include "core/Json.h"

#include <QHash>

namespace {

// The keys by which one field can be reached.
struct FieldSpellings
{
    bool byItsOwnName = false; // the field's name is a key that converts to itself
    QString snake;             // the snake_case key that converts to the field, or empty
};

const FieldSpellings &spellingsOf(QStringView field)
{
    thread_local QHash<QString, FieldSpellings> cache;
    // Borrows the characters for the look-up; a copy is kept only on a miss.
    const QString borrowed = QString::fromRawData(field.data(), field.size());
    const auto found = cache.constFind(borrowed);
    if (found != cache.cend())
        return *found;
    const QString name = field.toString();
    FieldSpellings spellings;
    spellings.byItsOwnName = ServerKeys::camelCase(name) == name;
    const QString snake = Json::snakeCase(name);
    if (snake != name && ServerKeys::camelCase(snake) == name)
        spellings.snake = snake;
    return *cache.insert(name, spellings);
}

// A key converts to itself or is the snake_case spelling of what it converts to; only
// then does a look-up by the field's two spellings find it.
bool keyIsRegular(const QString &key)
{
    if (!key.contains(u'_'))
        return true;
    // Keys come from the server: the cache is bounded so that varied keys cannot grow it.
    constexpr qsizetype maximumCachedKeys = 4096;
    thread_local QHash<QString, bool> cache;
    const auto found = cache.constFind(key);
    if (found != cache.cend())
        return *found;
    const QString camel = ServerKeys::camelCase(key);
    const bool regular = camel == key || Json::snakeCase(camel) == key;
    if (cache.size() >= maximumCachedKeys)
        cache.clear();
    cache.insert(key, regular);
    return regular;
}

} // namespace

QString ServerKeys::camelCase(const QString &key)
{
    if (!key.contains(u'_'))
        return key;
    qsizetype first = 0;
    while (first < key.size() && key[first] == u'_')
        ++first;
    if (first == key.size())
        return key;
    qsizetype last = key.size() - 1;
    while (key[last] == u'_')
        --last;
    const QStringList parts = key.mid(first, last - first + 1).split(u'_', Qt::SkipEmptyParts);
    if (parts.size() == 1)
        return key;
    QString out = key.left(first) + parts.first().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i)
        out += parts[i].left(1).toUpper() + parts[i].mid(1).toLower();
    return out + key.mid(last + 1);
}

QJsonObject ServerKeys::converted(const QJsonObject &object)
{
    bool needed = false;
    for (auto it = object.begin(); it != object.end() && !needed; ++it)
        needed = it.key().contains(u'_');
    if (!needed)
        return object;
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.insert(camelCase(it.key()), it.value());
    return out;
}

bool ServerKeys::directlyReadable(const QJsonObject &object)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!keyIsRegular(it.key()))
            return false;
    }
    return true;
}

QJsonValue ServerKeys::value(const QJsonObject &object, QStringView field)
{
    const FieldSpellings &spellings = spellingsOf(field);
    const auto end = object.constEnd();
    const auto own = spellings.byItsOwnName ? object.constFind(field) : end;
    const auto snake = spellings.snake.isEmpty() ? end : object.constFind(spellings.snake);
    if (own == end)
        return snake == end ? QJsonValue(QJsonValue::Undefined) : snake.value();
    if (snake == end)
        return own.value();
    // Both spellings: converting in the object's order would have kept the later one.
    return (snake - object.constBegin()) > (own - object.constBegin()) ? snake.value() : own.value();
}

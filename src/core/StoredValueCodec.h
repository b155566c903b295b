#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

#include <optional>

// The settings file's form of a value: {"t": type, "v": value}, so that types survive the
// round trip through JSON (a double 1.0 stays a double, data stays data). An entry this
// build cannot read (a type from a later version, or a damaged value) is kept as it was
// and written back untouched, so that no setting is lost by a load and a save.
class StoredValueCodec
{
public:
    // Deeper nesting than this marks the file as damaged rather than risk the stack.
    static constexpr int maxDepth = 64;

    static QJsonValue encode(const QVariant &value);
    // The value of one stored entry; an unreadable entry comes back as an opaque value
    // that `encode` writes back as it was. Empty when nesting passes maxDepth.
    static std::optional<QVariant> decode(const QJsonValue &stored);
    // Whether `value` is an unreadable entry kept as it was.
    static bool isOpaque(const QVariant &value);

private:
    static std::optional<QVariant> decodeAt(const QJsonValue &stored, int depth);
    static std::optional<QVariant> decodeList(const QJsonArray &items, int depth);
    static std::optional<QVariant> decodeDictionary(const QJsonObject &entries, int depth);
    static std::optional<QVariant> decodeScalar(const QString &type, const QJsonValue &v);
};
